/*
 * Converts JSON values to typed fields and keeps the records of component types, reachable by
 * registered name or by C++ type. Registration adds a record and fills it with factories, property
 * setters and references. BindRefs later finds a component's record by its type and resolves each
 * reference through BindScope. A ReadValue that fails returns false and leaves the reason in
 * `why`.
 */
#include "engine/registry.h"

#include <unordered_map>

#include "engine/log.h"
#include "engine/world.h"

namespace engine {
namespace {
// `byName` owns the records and `byType` points at the same ones. Each record has its own heap
// allocation, so those pointers stay valid when the maps grow.
struct Tables {
  std::unordered_map<std::string, std::unique_ptr<TypeRecord>> byName;
  std::unordered_map<std::type_index, TypeRecord*> byType;
};
// Built on first call, so types can be registered even while other static objects are still being
// initialised.
Tables& tables() {
  static Tables t;
  return t;
}
std::string TypeOf(const Json& v) { return v.type_name(); }
}  // namespace

bool ReadValue(const Json& v, double& out, std::string& why) {
  // The comma expression stores the reason and then returns false; the other readers use the same
  // form.
  if (!v.is_number()) return why = "expected a number, found " + TypeOf(v), false;
  out = v.get<double>();
  return true;
}
bool ReadValue(const Json& v, float& out, std::string& why) {
  double d = 0;
  if (!ReadValue(v, d, why)) return false;
  out = static_cast<float>(d);
  return true;
}
bool ReadValue(const Json& v, int& out, std::string& why) {
  // Tests how the number is written, not its value: 2 is accepted, 2.0 is refused. Enum fields are
  // read through this overload too.
  if (!v.is_number_integer()) return why = "expected a whole number, found " + TypeOf(v), false;
  out = v.get<int>();
  return true;
}
bool ReadValue(const Json& v, bool& out, std::string& why) {
  if (!v.is_boolean()) return why = "expected true or false, found " + TypeOf(v), false;
  out = v.get<bool>();
  return true;
}
bool ReadValue(const Json& v, std::string& out, std::string& why) {
  if (!v.is_string()) return why = "expected a text, found " + TypeOf(v), false;
  out = v.get<std::string>();
  return true;
}
bool ReadValue(const Json& v, Color& out, std::string& why) {
  if (v.is_string()) {
    if (Color::TryParseHex(v.get<std::string>(), out)) return true;
    return why = "expected a colour \"#RRGGBB\" or \"#RRGGBBAA\"", false;
  }
  if (v.is_array() && (v.size() == 3 || v.size() == 4)) {
    // Alpha starts at 1, so [1, 0.5, 0] becomes an opaque (1, 0.5, 0, 1). Channels are stored as
    // given, without clamping to 0-1.
    float c[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < v.size(); ++i) {
      if (!v[i].is_number()) return why = "colour channels must be numbers", false;
      c[i] = v[i].get<float>();
    }
    out = {c[0], c[1], c[2], c[3]};
    return true;
  }
  return why = "expected a colour, found " + TypeOf(v), false;
}
bool ReadValue(const Json& v, Vec2& out, std::string& why) {
  if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number())
    return why = "expected [x, y]", false;
  out = {v[0].get<float>(), v[1].get<float>()};
  return true;
}
bool ReadValue(const Json& v, Vec3& out, std::string& why) {
  if (!v.is_array() || v.size() < 2 || v.size() > 3) return why = "expected [x, y, z]", false;
  for (const auto& e : v)
    if (!e.is_number()) return why = "expected [x, y, z] of numbers", false;
  // A missing z becomes 0: [3, 4] gives (3, 4, 0).
  out = {v[0].get<float>(), v[1].get<float>(), v.size() == 3 ? v[2].get<float>() : 0.0f};
  return true;
}
bool ReadValue(const Json& v, std::vector<std::string>& out, std::string& why) {
  if (!v.is_array()) return why = "expected a list of texts", false;
  // Collected in a local list first, so a wrong element halfway through leaves `out` unchanged.
  std::vector<std::string> r;
  for (const auto& e : v) {
    if (!e.is_string()) return why = "expected a list of texts", false;
    r.push_back(e.get<std::string>());
  }
  out = std::move(r);
  return true;
}
bool ReadValue(const Json& v, std::vector<float>& out, std::string& why) {
  if (!v.is_array()) return why = "expected a list of numbers", false;
  std::vector<float> r;
  for (const auto& e : v) {
    if (!e.is_number()) return why = "expected a list of numbers", false;
    r.push_back(e.get<float>());
  }
  out = std::move(r);
  return true;
}

// Goes from near to far and stops at the first match, so a child below the component's own object
// wins over one of the same name elsewhere in the instance. The object itself and the root count
// as matches too, and either pointer may be null.
GameObject* BindScope::Find(const std::string& name) const {
  if (self && self->name == name) return self;
  if (GameObject* g = self ? self->FindChild(name) : nullptr) return g;
  if (instanceRoot && instanceRoot->name == name) return instanceRoot;
  if (GameObject* g = instanceRoot ? instanceRoot->FindChild(name) : nullptr) return g;
  return World::HasCurrent() ? World::Current().Find(name) : nullptr;  // elsewhere in the scene
}

// Returns a record holding nothing but its name; Register fills in the rest. The type entry is
// pointed at the new record in the same step, so both lookups agree.
TypeRecord& ComponentRegistry::Add(const std::string& name, const std::type_info& type) {
  auto& t = tables();
  auto& slot = t.byName[name];
  slot = std::make_unique<TypeRecord>();
  slot->name = name;
  t.byType[std::type_index(type)] = slot.get();
  return *slot;
}

const TypeRecord* ComponentRegistry::Find(const std::string& name) {
  auto& t = tables();
  auto it = t.byName.find(name);
  return it == t.byName.end() ? nullptr : it->second.get();
}

// Matches the exact type: a class derived from a registered one has no record unless it is
// registered itself.
const TypeRecord* ComponentRegistry::Find(const Component& c) {
  auto& t = tables();
  auto it = t.byType.find(std::type_index(typeid(c)));
  return it == t.byType.end() ? nullptr : it->second;
}

// Falls back to the name the language runtime gives the type, so the result is never null and can
// go straight into a message.
const char* ComponentRegistry::NameOf(const Component& c) {
  const TypeRecord* r = Find(c);
  return r ? r->name.c_str() : typeid(c).name();
}

void ComponentRegistry::BindRefs(Component& c, const BindScope& scope, const Json* overrides,
                                 const std::string& source) {
  // The place is only spelled out when something is missing: binding runs for every component
  // of every instance.
  auto where = [&] { return source + ": " + (c.gameObject() ? c.gameObject()->Path() : std::string("?")); };
  const TypeRecord* r = Find(c);
  if (!r) return;
  for (const auto& ref : r->refs) {
    std::string target = ref.name;
    // The field's own name is the default target. A text in the overrides replaces it, null skips
    // the reference without touching the field, and a value of another kind is ignored, which
    // keeps the default.
    if (overrides && overrides->is_object()) {
      auto it = overrides->find(ref.name);
      if (it != overrides->end() && it->is_string()) target = it->get<std::string>();
      if (it != overrides->end() && it->is_null()) continue;  // explicitly left empty
    }
    GameObject* found = scope.Find(target);
    if (!found) {
      Log::Warningf(where(), ": ", r->name, ".", ref.name, ": no child named '", target, "'");
      continue;
    }
    // False means the object was found but has no component of the field's type. The field has
    // been set to null by then, and the search does not go on to another object of the same name.
    if (!ref.set(c, found))
      Log::Warningf(where(), ": ", r->name, ".", ref.name, ": '", target, "' lacks the expected component");
  }
}

}  // namespace engine
