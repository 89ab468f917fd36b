// Scene objects and components: the tree every screen, manager and tile lives in.
//
// A GameObject has a name, an own active flag, a parent, ordered children, a transform and
// components. It is "active in hierarchy" when its own flag and every parent's are set.
// A Component carries behaviour and receives the lifecycle calls, in this order:
//
//   Awake      once, when its object is first active in hierarchy (for an object created
//              inactive this waits until its first activation)
//   OnEnable   each time it becomes active and enabled (right after Awake the first time)
//   Start      once, before its first Update (at the start of the next frame)
//   Update     every frame while active and enabled; LateUpdate after the routines
//   OnDisable  each time it stops being active and enabled; its routines end then
//   OnDestroy  once, when it is destroyed (at the end of the frame that asked for it)
//
// Objects are owned by their parent (roots by the World); destroy them with Destroy(), never
// with delete. Raw pointers stay valid until the end of the frame in which an object is
// destroyed; keep a `Weak<T>` where a reference may outlive its target.
#pragma once
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/math.h"
#include "engine/routine.h"

namespace engine {

class GameObject;
class World;
template <typename T> class TypeInfo;  // see registry.h

// Position, scale and rotation relative to the parent; 2D rotation about z in degrees.
class Transform {
 public:
  explicit Transform(GameObject* owner) : owner_(owner) {}
  Vec3 localPosition;
  Vec3 localScale{1, 1, 1};
  float localRotation = 0;

  Vec3 Position() const;               // in world space
  void SetPosition(const Vec3& world);
  Vec3 LossyScale() const;             // product of the scales up to the root
  GameObject* Owner() const { return owner_; }

 private:
  GameObject* owner_;
};

// Liveness token shared by an object and the weak references to it.
struct AliveToken {
  bool alive = true;
};

class Component {
 public:
  Component() = default;
  virtual ~Component();
  // Copies the data only: the copy is a new, unattached component that has run no hook yet.
  Component(const Component& o) : enabled_(o.enabled_) {}
  Component& operator=(const Component&) = delete;

  GameObject* gameObject() const { return gameObject_; }
  Transform& transform() const;
  const std::string& name() const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool on);                // OnEnable / OnDisable as the state changes
  bool isActiveAndEnabled() const;

  // Routines owned by this component (see routine.h). Refused, with a log line, while the
  // component's object is not active in hierarchy.
  RoutineHandle StartCoroutine(Routine routine);
  void StopCoroutine(RoutineHandle& handle) { handle.Stop(); }
  void StopAllCoroutines();

  template <typename T> T* GetComponent() const;

  // Lifecycle hooks (see the file comment).
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

  // Registered type name (set by the component registry; the C++ type name otherwise).
  const char* TypeName() const;
  const std::shared_ptr<AliveToken>& Token() const { return token_; }

 private:
  friend class GameObject;
  friend class World;
  GameObject* gameObject_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool enableCalled_ = false;   // OnEnable ran and OnDisable has not
  bool started_ = false;
  bool destroyed_ = false;
  int updateSlot_ = -1;         // index in the world's update list; -1 = not listed
  int startSlot_ = -1;          // index in the world's list of components waiting for Start
  std::shared_ptr<AliveToken> token_ = std::make_shared<AliveToken>();
};

class GameObject {
 public:
  // Makes an object under `parent` (a root of the current world when null).
  static GameObject* Create(const std::string& name, GameObject* parent = nullptr, bool active = true);
  // Destroys the object and its subtree at the end of this frame, or after `delay` s of game time.
  static void Destroy(GameObject* obj, float delay = 0);
  // Destroys at once, with OnDisable and OnDestroy (tests, tools; never during iteration).
  static void DestroyImmediate(GameObject* obj);

  ~GameObject();
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  std::string name;
  int layer = 0;
  Transform transform{this};

  int GetInstanceID() const { return instanceId_; }
  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool on);
  bool IsDestroyPending() const { return destroyPending_; }

  // Hierarchy. Children are kept in sibling order.
  GameObject* parent() const { return parent_; }
  void SetParent(GameObject* newParent);   // keeps local position; null = make it a root
  int ChildCount() const { return static_cast<int>(children_.size()); }
  GameObject* Child(int index) const { return children_[index].get(); }
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsLastSibling();
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  // First descendant with this name: depth first, in child order (the object itself excluded).
  GameObject* FindChild(const std::string& childName) const;
  // Slash path from the root, e.g. "Canvas_Root/Canvas_Lobby/Button_Play".
  std::string Path() const;

  // Components.
  template <typename T, typename... Args> T* AddComponent(Args&&... args);
  Component* AddComponent(std::unique_ptr<Component> component);
  void RemoveComponent(Component* component);  // at once: OnDisable, OnDestroy
  template <typename T> T* GetComponent() const;
  template <typename T> T* GetComponentInChildren(bool includeInactive = false) const;
  template <typename T> void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
  const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

  const std::shared_ptr<AliveToken>& Token() const { return token_; }

 private:
  friend class World;
  friend class Component;
  explicit GameObject(std::string n);
  void Propagate();                 // brings activeInHierarchy and the hooks up to date
  void Activate(Component* c);      // Awake (first time) and OnEnable
  void Deactivate(Component* c);    // OnDisable and routines' end
  void DestroyNow();

  int instanceId_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool destroyPending_ = false;
  GameObject* parent_ = nullptr;
  std::vector<std::unique_ptr<GameObject>> children_;
  std::vector<std::unique_ptr<Component>> components_;
  std::shared_ptr<AliveToken> token_ = std::make_shared<AliveToken>();
};

// A reference that turns empty when its target is destroyed.
template <typename T>
class Weak {
 public:
  Weak() = default;
  Weak(T* target) { Set(target); }  // NOLINT: implicit like a pointer
  Weak& operator=(T* target) { Set(target); return *this; }
  T* get() const { return (ptr_ && token_ && token_->alive) ? ptr_ : nullptr; }
  T* operator->() const { return get(); }
  explicit operator bool() const { return get() != nullptr; }

 private:
  void Set(T* target) {
    ptr_ = target;
    token_ = target ? target->Token() : nullptr;
  }
  T* ptr_ = nullptr;
  std::shared_ptr<AliveToken> token_;
};

// ---- templates ----------------------------------------------------------------------------

template <typename T, typename... Args>
T* GameObject::AddComponent(Args&&... args) {
  return static_cast<T*>(AddComponent(std::make_unique<T>(std::forward<Args>(args)...)));
}

template <typename T>
T* GameObject::GetComponent() const {
  for (const auto& c : components_)
    if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) return t;
  return nullptr;
}

template <typename T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_) return nullptr;
  if (T* t = GetComponent<T>()) return t;
  for (const auto& child : children_)
    if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
  return nullptr;
}

template <typename T>
void GameObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_) return;
  for (const auto& c : components_)
    if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) out.push_back(t);
  for (const auto& child : children_) child->GetComponentsInChildren<T>(out, includeInactive);
}

template <typename T>
T* Component::GetComponent() const {
  return gameObject_ ? gameObject_->GetComponent<T>() : nullptr;
}

}  // namespace engine
