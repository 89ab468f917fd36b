/*
 * Follows one pointer press at a time and turns the input of each frame into calls on
 * PointerHandler components. Update collects the UI nodes, then runs Down, Move and Up in that
 * order. Down fixes the press and drag targets, which keep receiving events until release even
 * when the pointer leaves them. Targets are held through weak references and fetched again before
 * each call, since a handler may destroy objects.
 */
#include "engine/ui/event_system.h"

#include "engine/ui/keyboard_focus.h"
#include "engine/world.h"

namespace engine {

EventSystem* EventSystem::current = nullptr;

void EventSystem::OnEnable() { current = this; }

// The check keeps another system that has since become current in place when this one goes off.
void EventSystem::OnDisable() {
  if (current == this) current = nullptr;
  down_ = dragging_ = false;
  press_ = {};
  drag_ = {};
}

// Walks from the hit object towards the root, so a control is found through a label or icon among
// its children. The weak component reference guards the raw handler pointer, which belongs to the
// same object.
EventSystem::Target EventSystem::Find(GameObject* from, Kind kind) {
  for (GameObject* o = from; o; o = o->parent()) {
    for (const auto& c : o->Components()) {
      auto* h = dynamic_cast<PointerHandler*>(c.get());
      if (!h || !c->isActiveAndEnabled()) continue;
      const bool wants = kind == Kind::Press ? h->HandlesPress()
                         : kind == Kind::Drag ? h->HandlesDrag()
                                              : h->HandlesScroll();
      if (wants) return {Weak<Component>(c.get()), h};
    }
  }
  return {};
}

bool EventSystem::IsPointerOverGameObject() const {
  if (!World::HasCurrent()) return false;
  std::vector<UiNode> nodes;
  CollectUi(nodes);
  return RaycastUi(nodes, World::Current().input().PointerPosition()) != nullptr;
}

void EventSystem::SetSelectedGameObject(GameObject* obj) {
  GameObject* old = selected_.get();
  if (old == obj) return;
  // Stored before the callbacks run, so a handler that asks for the selection in OnDeselect
  // already sees the new one.
  selected_ = obj;
  auto tell = [](GameObject* o, bool select) {
    if (!o) return;
    for (const auto& c : o->Components())
      if (auto* h = dynamic_cast<PointerHandler*>(c.get())) select ? h->OnSelect() : h->OnDeselect();
  };
  tell(old, false);
  tell(obj, true);
}

void EventSystem::Down(const std::vector<UiNode>& nodes, Vec2 at) {
  GameObject* hit = RaycastUi(nodes, at);
  down_ = true;
  dragging_ = false;
  eligibleForClick_ = true;
  pressPosition_ = lastPosition_ = at;
  press_ = Find(hit, Kind::Press);
  drag_ = Find(hit, Kind::Drag);
  const PointerEvent e{at, at, {}, 0};
  SetSelectedGameObject(press_.get() ? press_.component->gameObject() : nullptr);
  if (PointerHandler* h = press_.get()) h->OnPointerDown(e);
  if (PointerHandler* h = drag_.get()) h->OnInitializeDrag(e);
}

void EventSystem::Move(Vec2 at) {
  const Vec2 delta = at - lastPosition_;
  if (delta == Vec2{}) return;
  // With no drag handler a drag never starts, so the press stays eligible for a click however far
  // the pointer moves.
  if (!dragging_ && (at - pressPosition_).Length() >= kDragThreshold && drag_.get()) {
    dragging_ = true;
    const PointerEvent begin{at, pressPosition_, at - pressPosition_, 0};
    // A component that handles both kinds keeps its press here and can still get a click on
    // release.
    if (press_.get() && press_.get() != drag_.get()) {
      press_.get()->OnPointerUp(begin);   // the drag takes over: no click
      press_ = {};
      eligibleForClick_ = false;
    }
    drag_.get()->OnBeginDrag(begin);
  }
  lastPosition_ = at;
  if (dragging_ && drag_.get()) drag_.get()->OnDrag({at, pressPosition_, delta, 0});
}

void EventSystem::Up(const std::vector<UiNode>& nodes, Vec2 at) {
  const PointerEvent e{at, pressPosition_, at - lastPosition_, 0};
  if (PointerHandler* h = press_.get()) {
    h->OnPointerUp(e);
    // The handler found at the release point must be the pressed one, so letting go over another
    // child of the same control still clicks. The last test matters because OnPointerUp may have
    // destroyed the component.
    if (eligibleForClick_ && Find(RaycastUi(nodes, at), Kind::Press).get() == h && press_.get()) h->OnPointerClick(e);
  }
  if (dragging_ && drag_.get()) drag_.get()->OnEndDrag(e);
  down_ = dragging_ = false;
  press_ = {};
  drag_ = {};
}

void EventSystem::Update() {
  if (current != this) return;
  KeyboardFocus::Main().Step();  // Tab, Enter and Space over the controls (keyboard_focus.h)
  Input& in = World::Current().input();
  const bool pressed = in.PointerDown(), released = in.PointerUp();
  const float wheel = in.Wheel();
  if (!pressed && !released && !down_ && wheel == 0) return;
  std::vector<UiNode> nodes;
  CollectUi(nodes);
  const Vec2 at = in.PointerPosition();
  // A press and a release in one frame: the release came last when the pointer is up now.
  if (pressed) Down(nodes, at);
  // Runs before Up so that the last movement still reaches the drag handler; the delta Up then
  // reports is zero.
  if (down_) Move(at);
  // If the button is held again after a release in the same frame, the press stays open.
  if (released && down_ && !in.PointerHeld()) Up(nodes, at);
  if (wheel != 0) {
    const Target scroll = Find(RaycastUi(nodes, at), Kind::Scroll);
    if (PointerHandler* h = scroll.get()) h->OnScroll({at, at, {}, wheel});
  }
}

}  // namespace engine
