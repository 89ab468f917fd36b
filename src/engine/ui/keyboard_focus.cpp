#include "engine/ui/keyboard_focus.h"

#include <algorithm>
#include <unordered_map>

#include "engine/ui/event_system.h"
#include "engine/ui/input_field.h"
#include "engine/ui/selectable.h"
#include "engine/ui/slider.h"
#include "engine/world.h"

namespace engine {
namespace {

constexpr Color kRingColor = Color::Rgb255(255, 210, 63);  // amber: 11.9:1 on the game's navy
constexpr Color kRingEdge = Color::Rgb255(11, 14, 26);     // dark inner edge for bright buttons
constexpr int kSliderSteps = 20;                           // arrow steps over a slider's range

// The press handler on the object itself (the one a pointer press there would reach first).
Component* OwnPressHandler(const GameObject* obj) {
  if (!obj) return nullptr;
  for (const auto& c : obj->Components()) {
    auto* h = dynamic_cast<PointerHandler*>(c.get());
    if (h && c->isActiveAndEnabled() && h->HandlesPress()) return c.get();
  }
  return nullptr;
}

// The press handler a pointer press on `hit` reaches: the first one walking up from it.
Component* PressHandlerAbove(const GameObject* hit) {
  for (const GameObject* o = hit; o; o = o->parent())
    if (Component* c = OwnPressHandler(o)) return c;
  return nullptr;
}

// The window a control belongs to: the nearest object at or above it with a Canvas.
GameObject* WindowOf(GameObject* obj) {
  for (GameObject* o = obj; o; o = o->parent())
    if (o->GetComponent<Canvas>()) return o;
  return nullptr;
}

Vec2 Centre(const Rect& r) { return {r.x + r.w / 2, r.y + r.h / 2}; }

}  // namespace

KeyboardFocus& KeyboardFocus::Main() {
  static KeyboardFocus focus;
  return focus;
}

std::vector<GameObject*> KeyboardFocus::Reachable(const std::vector<UiNode>& nodes) {
  struct Entry {
    GameObject* obj;
    size_t window;  // the window's place in draw order (higher: drawn later, on top)
    Rect r;
    int row = 0;
  };
  std::unordered_map<const GameObject*, size_t> order;
  for (size_t i = 0; i < nodes.size(); ++i) order.emplace(nodes[i].object, i);
  std::vector<Entry> found;
  for (const UiNode& n : nodes) {
    if (!n.interactable || !n.blocksRaycasts || n.screen.w < 1 || n.screen.h < 1) continue;
    Component* c = OwnPressHandler(n.object);
    if (!c) continue;
    if (const auto* s = dynamic_cast<const Selectable*>(c); s && !s->IsInteractable()) continue;
    // Within reach when a pointer at its centre would press it (nothing drawn over it takes the hit).
    const Vec2 at = Centre(n.screen);
    if (n.hasClip && !n.clip.Contains(at)) continue;
    if (PressHandlerAbove(RaycastUi(nodes, at)) != c) continue;
    GameObject* window = WindowOf(n.object);
    const auto w = window ? order.find(window) : order.end();
    found.push_back({n.object, w == order.end() ? 0 : w->second, n.screen});
  }
  // Reading order inside each window: rows by vertical centre (a control joins the row when its
  // centre lies within half a height of the row's first), then left to right.
  std::stable_sort(found.begin(), found.end(), [](const Entry& a, const Entry& b) {
    if (a.window != b.window) return a.window > b.window;
    return Centre(a.r).y < Centre(b.r).y;
  });
  int row = -1;
  for (size_t i = 0, rowStart = 0; i < found.size(); ++i) {
    const Entry& first = found[rowStart];
    const bool newRow = i == 0 || found[i].window != first.window ||
                        Centre(found[i].r).y - Centre(first.r).y >= 0.5f * std::min(first.r.h, found[i].r.h);
    if (newRow) {
      ++row;
      rowStart = i;
    }
    found[i].row = row;
  }
  std::stable_sort(found.begin(), found.end(), [](const Entry& a, const Entry& b) {
    if (a.row != b.row) return a.row < b.row;
    return a.r.x < b.r.x;
  });
  std::vector<GameObject*> out;
  out.reserve(found.size());
  for (const Entry& e : found) out.push_back(e.obj);
  return out;
}

bool KeyboardFocus::Press(GameObject* control) {
  Component* c = OwnPressHandler(control);
  if (!c) return false;
  if (auto* field = dynamic_cast<InputField*>(c)) {
    field->ActivateInputField();
    return true;
  }
  if (dynamic_cast<Slider*>(c)) return false;  // a press would jump it to its middle; arrows step it
  Vec2 at;
  if (const auto* rt = control->GetComponent<RectTransform>()) at = Centre(rt->ScreenRect());
  const PointerEvent e{at, at, {}, 0};
  auto* h = dynamic_cast<PointerHandler*>(c);
  const Weak<Component> alive(c);  // the press may close the window and destroy the control
  h->OnPointerDown(e);
  if (alive) h->OnPointerUp(e);
  if (alive) h->OnPointerClick(e);
  return true;
}

void KeyboardFocus::Clear() {
  focus_ = nullptr;
  window_ = nullptr;
}

void KeyboardFocus::SetFocus(GameObject* control) {
  focus_ = control;
  if (EventSystem::current) EventSystem::current->SetSelectedGameObject(control);
}

bool KeyboardFocus::TookPressThisFrame() const {
  return World::HasCurrent() && tookWorld_ == &World::Current() && tookFrame_ == World::Current().frameCount();
}

void KeyboardFocus::Step() {
  if (!World::HasCurrent()) return;
  World& world = World::Current();
  const Input& in = world.input();
  if (in.PointerDown()) {  // the pointer takes over: the ring goes
    Clear();
    return;
  }
  const bool next = in.TabKeyDown(), back = in.ShiftTabKeyDown();
  if (!focus_ && !next && !back) return;
  std::vector<UiNode> nodes;
  CollectUi(nodes);
  const std::vector<GameObject*> reach = Reachable(nodes);
  GameObject* top = reach.empty() ? nullptr : WindowOf(reach.front());
  GameObject* current = focus_.get();
  const auto indexOf = [&reach](const GameObject* o) {
    return static_cast<int>(std::find(reach.begin(), reach.end(), o) - reach.begin());
  };
  const int count = static_cast<int>(reach.size());
  if (current && (indexOf(current) == count || window_.get() != top)) {  // another window, or out of reach
    Clear();
    current = nullptr;
  }
  if (next || back) {
    if (count == 0) return;
    // Without a ring, Tab goes on from what the pointer last selected (a text field being typed in).
    GameObject* selected = EventSystem::current ? EventSystem::current->currentSelectedGameObject() : nullptr;
    if (!current && selected && indexOf(selected) < count) current = selected;
    int i = current ? indexOf(current) : (next ? -1 : count);
    i = ((i + (next ? 1 : -1)) % count + count) % count;
    SetFocus(reach[static_cast<size_t>(i)]);
    window_ = top;
    return;
  }
  Component* c = OwnPressHandler(current);
  if (auto* slider = dynamic_cast<Slider*>(c)) {
    using D = InputEvent::Direction;
    const int dir = (in.DirectionKeyDown(D::Right) ? 1 : 0) - (in.DirectionKeyDown(D::Left) ? 1 : 0);
    const float step = slider->wholeNumbers ? 1.0f : (slider->maxValue - slider->minValue) / kSliderSteps;
    if (dir != 0) slider->SetValue(slider->value() + static_cast<float>(dir) * step);
    return;
  }
  if (!in.EnterKeyDown() && !in.SpaceKeyDown()) return;
  if (auto* field = dynamic_cast<InputField*>(c); field && field->isFocused()) return;  // its own text
  tookWorld_ = &world;
  tookFrame_ = world.frameCount();
  Press(current);
}

void KeyboardFocus::DrawRing(const std::vector<UiNode>& nodes, DrawList& out) const {
  const GameObject* focus = focus_.get();
  if (!focus) return;
  const auto it = std::find_if(nodes.begin(), nodes.end(), [focus](const UiNode& n) { return n.object == focus; });
  if (it == nodes.end()) return;
  const float unit = UiScale();  // window pixels per reference unit
  const float width = std::max(3.0f, 8 * unit), edge = std::max(1.5f, 3 * unit), gap = std::max(2.0f, 6 * unit);
  const Rect& r = it->screen;
  const float radius = std::min(r.w, r.h) * 0.25f;
  const auto ring = [&](float grow, float stroke, Color color) {
    DrawCmd& cmd = out.Add(DrawKind::Rect);
    cmd.rect = {r.x - grow, r.y - grow, r.w + 2 * grow, r.h + 2 * grow};
    cmd.color = color;
    cmd.strokeWidth = stroke;
    cmd.cornerRadius = radius + grow;
    cmd.source = focus->Path() + " (focus)";
  };
  ring(gap + edge + width, width, kRingColor);  // outside the button, on the screen behind it
  ring(gap + edge, edge, kRingEdge);
}

}  // namespace engine
