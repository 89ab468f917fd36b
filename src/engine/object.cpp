/*
 * Implements the object tree and the lifecycle of its components. Changes to the active flag, the
 * parent or the destroy state go through Propagate, which recomputes activeInHierarchy and calls
 * Activate or Deactivate down the subtree; each component's own flags keep a hook from running
 * twice. Parents own their children and the current World owns the roots, so moving or destroying
 * an object means taking its unique_ptr out of one of those lists. The World also runs routines
 * and holds delayed destruction, so one must be current before objects are made.
 */
#include "engine/object.h"

#include <algorithm>

#include "engine/log.h"
#include "engine/registry.h"
#include "engine/world.h"

namespace engine {

// ---- Transform ----------------------------------------------------------------------------

Vec3 Transform::Position() const {
  // Climbs to the root, applying each parent's scale and then its offset; rotation plays no part.
  // A child at x 1 under a parent at x 10 with scale 2 ends at 12.
  Vec3 p = localPosition;
  for (GameObject* o = owner_->parent(); o; o = o->parent())
    p = o->transform.localPosition + p.Scale(o->transform.localScale);
  return p;
}

void Transform::SetPosition(const Vec3& world) {
  GameObject* parent = owner_->parent();
  if (!parent) {
    localPosition = world;
    return;
  }
  const Vec3 origin = parent->transform.Position();
  const Vec3 s = parent->transform.LossyScale();
  // Undoes Position: world x 12 under a parent at 10 with scale 2 gives 1. On an axis scaled to 0
  // no local value could reach the target, so 0 is stored instead of dividing by zero.
  auto div = [](float a, float b) { return b == 0 ? 0 : a / b; };
  localPosition = {div(world.x - origin.x, s.x), div(world.y - origin.y, s.y), div(world.z - origin.z, s.z)};
}

Vec3 Transform::LossyScale() const {
  Vec3 s = localScale;
  for (GameObject* o = owner_->parent(); o; o = o->parent()) s = s.Scale(o->transform.localScale);
  return s;
}

// ---- Component ----------------------------------------------------------------------------

Component::~Component() { token_->alive = false; }

Transform& Component::transform() const { return gameObject_->transform; }

const std::string& Component::name() const {
  static const std::string none;
  return gameObject_ ? gameObject_->name : none;
}

bool Component::isActiveAndEnabled() const {
  return enabled_ && !destroyed_ && gameObject_ && gameObject_->activeInHierarchy();
}

void Component::SetEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  // On an inactive object only the flag changes; Activate reads it when the object next becomes
  // active.
  if (!gameObject_ || !gameObject_->activeInHierarchy()) return;
  if (on)
    gameObject_->Activate(this);
  else
    gameObject_->Deactivate(this);
}

RoutineHandle Component::StartCoroutine(Routine routine) {
  // A disabled component on an active object may still start routines, since enabled_ is not
  // tested here.
  if (!gameObject_ || !gameObject_->activeInHierarchy() || destroyed_) {
    Log::Warningf("routine not started: object '", gameObject_ ? gameObject_->Path() : std::string("?"),
                  "' is not active");
    return {};
  }
  return World::Current().StartRoutine(this, std::move(routine));
}

void Component::StopAllCoroutines() { World::Current().StopRoutinesOf(this); }

const char* Component::TypeName() const { return ComponentRegistry::NameOf(*this); }

// ---- GameObject ---------------------------------------------------------------------------

GameObject::GameObject(std::string n) : name(std::move(n)) {
  instanceId_ = World::Current().NextInstanceId();
}

GameObject::~GameObject() {
  token_->alive = false;
  // Runs before the members are destroyed, so the World drops its pointers while the components
  // still exist. No lifecycle hook is called here; DestroyNow does that beforehand.
  for (auto& c : components_) World::Current().UnregisterComponent(c.get());
}

GameObject* GameObject::Create(const std::string& name, GameObject* parent, bool active) {
  std::unique_ptr<GameObject> obj(new GameObject(name));
  GameObject* raw = obj.get();
  raw->activeSelf_ = active;
  if (parent) {
    raw->parent_ = parent;
    parent->children_.push_back(std::move(obj));
  } else {
    World::Current().AddRoot(std::move(obj));
  }
  // The object must already be in the tree, because its state depends on the parent. One created
  // inactive stays false and returns early.
  raw->Propagate();
  return raw;
}

void GameObject::Destroy(GameObject* obj, float delay) {
  if (obj) World::Current().QueueDestroy(obj, delay);
}

void GameObject::DestroyImmediate(GameObject* obj) {
  if (obj) obj->DestroyNow();
}

void GameObject::SetActive(bool on) {
  if (activeSelf_ == on) return;
  activeSelf_ = on;
  Propagate();
}

// Awake needs only an active object, so it also runs for a disabled component; OnEnable needs
// both. Each flag is set before its hook, so a hook that leads back here does not start the same
// hook again.
void GameObject::Activate(Component* c) {
  if (!c->awoken_) {
    c->awoken_ = true;
    c->Awake();
  }
  // Awake may have switched the object or the component off again.
  if (c->enabled_ && !c->enableCalled_ && !c->destroyed_ && activeInHierarchy_) {
    c->enableCalled_ = true;
    c->OnEnable();
    World::Current().RegisterComponent(c);
  }
}

void GameObject::Deactivate(Component* c) {
  World::Current().StopRoutinesOf(c);
  // A component that was disabled, or never enabled, has no OnEnable to pair with and gets no
  // OnDisable.
  if (c->enableCalled_) {
    c->enableCalled_ = false;
    c->OnDisable();
  }
}

void GameObject::Propagate() {
  // A pending destroy counts as inactive, so SetActive(true) cannot revive an object that is going
  // away.
  const bool now = activeSelf_ && !destroyPending_ && (!parent_ || parent_->activeInHierarchy_);
  if (now == activeInHierarchy_) return;  // children depend on this object only: they are current
  activeInHierarchy_ = now;
  // Index loops: hooks may add components or children while we walk.
  for (size_t i = 0; i < components_.size(); ++i) {
    // A component added by a hook during this walk was already activated by AddComponent; reaching
    // it here again does nothing, thanks to its flags.
    Component* c = components_[i].get();
    if (c->destroyed_) continue;
    if (activeInHierarchy_ != now) break;  // a hook switched this object again; that call finished the job
    if (now)
      Activate(c);
    else
      Deactivate(c);
  }
  // Comes after this object's own components, so a parent's hooks run before its children's, both
  // on activation and on deactivation.
  for (size_t i = 0; i < children_.size(); ++i) children_[i]->Propagate();
}

void GameObject::SetParent(GameObject* newParent) {
  if (newParent == parent_) return;
  // Starts at newParent itself, so making an object its own parent is refused too. Such a loop
  // would cut the subtree off from the root and make the upward walks endless.
  for (GameObject* p = newParent; p; p = p->parent_)
    if (p == this) {
      Log::Errorf("SetParent: '", name, "' cannot become a child of its own descendant");
      return;
    }
  std::unique_ptr<GameObject> self;
  if (parent_) {
    auto& sib = parent_->children_;
    auto it = std::find_if(sib.begin(), sib.end(), [this](const auto& p) { return p.get() == this; });
    // Ownership moves out before the erase; erasing a slot that still held the pointer would
    // delete this object.
    self = std::move(*it);
    sib.erase(it);
  } else {
    self = World::Current().TakeRoot(this);
  }
  parent_ = newParent;
  if (newParent)
    newParent->children_.push_back(std::move(self));
  else
    World::Current().AddRoot(std::move(self));
  // Hooks run only if the move changed the active state; between two active parents nothing is
  // called.
  Propagate();
}

int GameObject::GetSiblingIndex() const {
  const auto& sib = parent_ ? parent_->children_ : World::Current().Roots();
  for (size_t i = 0; i < sib.size(); ++i)
    if (sib[i].get() == this) return static_cast<int>(i);
  return -1;
}

void GameObject::SetSiblingIndex(int index) {
  if (!parent_) return;  // roots keep their order
  auto& sib = parent_->children_;
  const int from = GetSiblingIndex();
  // Out-of-range values go to the nearest end. The index is the final position, counted after
  // removal: moving A to 2 in A, B, C leaves B, C, then inserts A last.
  index = std::clamp(index, 0, static_cast<int>(sib.size()) - 1);
  if (from == index) return;
  std::unique_ptr<GameObject> self = std::move(sib[from]);
  sib.erase(sib.begin() + from);
  sib.insert(sib.begin() + index, std::move(self));
}

void GameObject::SetAsLastSibling() {
  if (parent_) SetSiblingIndex(static_cast<int>(parent_->children_.size()) - 1);
}

GameObject* GameObject::FindChild(const std::string& childName) const {
  // Each child's whole subtree is searched before its next sibling, so a deep match under the
  // first child wins over the second child itself.
  for (const auto& c : children_) {
    if (c->name == childName) return c.get();
    if (GameObject* g = c->FindChild(childName)) return g;
  }
  return nullptr;
}

std::string GameObject::Path() const {
  return parent_ ? parent_->Path() + "/" + name : name;
}

Component* GameObject::AddComponent(std::unique_ptr<Component> component) {
  Component* c = component.get();
  // Set before Activate, because Awake may already use the object. On an inactive object the hooks
  // wait for Propagate.
  c->gameObject_ = this;
  components_.push_back(std::move(component));
  if (activeInHierarchy_) Activate(c);
  return c;
}

void GameObject::RemoveComponent(Component* component) {
  auto it = std::find_if(components_.begin(), components_.end(),
                         [component](const auto& p) { return p.get() == component; });
  if (it == components_.end()) return;
  if (activeInHierarchy_) Deactivate(component);
  component->destroyed_ = true;
  // Stops routines a second time: OnDisable runs after the stop in Deactivate and could have
  // started new ones. With destroyed_ set, StartCoroutine refuses any more.
  World::Current().StopRoutinesOf(component);
  // A component that never woke gets no OnDestroy, so cleanup there can rely on Awake having run.
  if (component->awoken_) component->OnDestroy();
  World::Current().UnregisterComponent(component);
  // Find again: OnDestroy may have added components.
  it = std::find_if(components_.begin(), components_.end(),
                    [component](const auto& p) { return p.get() == component; });
  components_.erase(it);
}

void GameObject::DestroyNow() {
  destroyPending_ = true;
  Propagate();  // OnDisable for everything that was active
  // OnDestroy for the subtree, children first (their parents still exist while they go).
  std::vector<GameObject*> order;
  // Lists each parent ahead of its descendants, so the reverse walk meets children first. For A
  // with children B and C the order is A, C, B, and OnDestroy runs on B, C, A.
  std::vector<GameObject*> stack{this};
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    order.push_back(o);
    o->destroyPending_ = true;
    for (auto& ch : o->children_) stack.push_back(ch.get());
  }
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    for (size_t i = 0; i < (*it)->components_.size(); ++i) {
      Component* c = (*it)->components_[i].get();
      if (c->destroyed_) continue;
      // Set before OnDestroy, so GetComponent no longer returns this component to hooks that run
      // later in the teardown.
      c->destroyed_ = true;
      World::Current().StopRoutinesOf(c);
      if (c->awoken_) c->OnDestroy();
    }
  }
  if (parent_) {
    auto& sib = parent_->children_;
    auto it = std::find_if(sib.begin(), sib.end(), [this](const auto& p) { return p.get() == this; });
    // Frees the whole subtree as well; no member may be touched after this point.
    if (it != sib.end()) sib.erase(it);  // frees this object
  } else {
    World::Current().TakeRoot(this).reset();
  }
}

}  // namespace engine
