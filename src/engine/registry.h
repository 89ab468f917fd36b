// The component registry: the component types that prefab files may name, with the
// properties a file may set and the references that are bound to children by name.
//
//   struct Spinner : engine::Component {
//     float speed = 90;
//     engine::GameObject* Image_Wheel = nullptr;   // bound to the child named "Image_Wheel"
//     static void Describe(engine::TypeInfo<Spinner>& t) {
//       t.Field("speed", &Spinner::speed).Ref("Image_Wheel", &Spinner::Image_Wheel);
//     }
//   };
//   engine::ComponentRegistry::Register<Spinner>("Spinner");
//
// A reference field named like a child is filled with that child (or the child's component
// of the field's type) when the prefab is instantiated: the search goes depth first below
// the component's own object, then below the whole instance. A file may name another child
// for it: "Image_Wheel": "Wheel2". A missing child is logged and the field stays empty.
#pragma once
#include <functional>
#include <map>
#include <unordered_map>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/json.h"
#include "engine/math.h"
#include "engine/object.h"

namespace engine {

// Reads a JSON value into a field; false (with `why`) when the value has the wrong type.
bool ReadValue(const Json& v, float& out, std::string& why);
bool ReadValue(const Json& v, double& out, std::string& why);
bool ReadValue(const Json& v, int& out, std::string& why);
bool ReadValue(const Json& v, bool& out, std::string& why);
bool ReadValue(const Json& v, std::string& out, std::string& why);
bool ReadValue(const Json& v, Color& out, std::string& why);   // "#RRGGBB[AA]" or [r,g,b(,a)] 0-1
bool ReadValue(const Json& v, Vec2& out, std::string& why);    // [x, y]
bool ReadValue(const Json& v, Vec3& out, std::string& why);    // [x, y(, z)]
bool ReadValue(const Json& v, std::vector<std::string>& out, std::string& why);
bool ReadValue(const Json& v, std::vector<float>& out, std::string& why);
template <typename E, typename = std::enable_if_t<std::is_enum_v<E>>>
bool ReadValue(const Json& v, E& out, std::string& why) {
  int i = 0;
  if (!ReadValue(v, i, why)) return false;
  out = static_cast<E>(i);
  return true;
}

// Finds the child a reference names; used while binding.
struct BindScope {
  GameObject* self;           // the component's object
  GameObject* instanceRoot;   // the root of the instance being made
  GameObject* Find(const std::string& name) const;
};

struct PropertyInfo {
  std::function<bool(Component&, const Json&, std::string&)> set;
};
struct RefInfo {
  std::string name;
  std::function<bool(Component&, GameObject* target)> set;  // false: target lacks the component
};

struct TypeRecord {
  std::string name;
  std::function<std::unique_ptr<Component>()> make;
  std::function<std::unique_ptr<Component>(const Component&)> copy;  // empty: not copyable
  std::unordered_map<std::string, PropertyInfo> properties;
  std::vector<RefInfo> refs;
};

template <typename T>
class TypeInfo {
 public:
  explicit TypeInfo(TypeRecord& r) : r_(r) {}
  // A property a prefab can set: "speed": 2.5
  template <typename F>
  TypeInfo& Field(const std::string& key, F T::*member) {
    r_.properties[key].set = [member](Component& c, const Json& v, std::string& why) {
      return ReadValue(v, static_cast<T&>(c).*member, why);
    };
    return *this;
  }
  // A property with its own setter (for fields that need work when set).
  template <typename F>
  TypeInfo& Setter(const std::string& key, void (T::*setter)(F)) {
    r_.properties[key].set = [setter](Component& c, const Json& v, std::string& why) {
      std::decay_t<F> value{};
      if (!ReadValue(v, value, why)) return false;
      (static_cast<T&>(c).*setter)(value);
      return true;
    };
    return *this;
  }
  // A reference to a child object: a GameObject* or a component pointer.
  template <typename U>
  TypeInfo& Ref(const std::string& key, U* T::*member) {
    r_.refs.push_back({key, [member](Component& c, GameObject* target) {
                         if constexpr (std::is_same_v<U, GameObject>) {
                           static_cast<T&>(c).*member = target;
                           return true;
                         } else {
                           U* u = target->GetComponent<U>();
                           static_cast<T&>(c).*member = u;
                           return u != nullptr;
                         }
                       }});
    return *this;
  }

 private:
  TypeRecord& r_;
};

class ComponentRegistry {
 public:
  template <typename T>
  static void Register(const std::string& name) {
    TypeRecord& r = Add(name, typeid(T));
    r.make = [] { return std::make_unique<T>(); };
    if constexpr (std::is_copy_constructible_v<T>)
      r.copy = [](const Component& c) { return std::make_unique<T>(static_cast<const T&>(c)); };
    TypeInfo<T> info(r);
    if constexpr (requires { T::Describe(info); }) T::Describe(info);
  }
  static const TypeRecord* Find(const std::string& name);
  static const TypeRecord* Find(const Component& c);
  static const char* NameOf(const Component& c);
  // Binds every reference of `c` below `scope`; logs each one that cannot be found, naming
  // `source` (the prefab or scene file) and the component's object path.
  static void BindRefs(Component& c, const BindScope& scope, const Json* overrides, const std::string& source);

 private:
  static TypeRecord& Add(const std::string& name, const std::type_info& type);
};

}  // namespace engine
