/*
 * Turns the canvas trees of the current world into one flat list of laid-out nodes in draw order,
 * then draws that list or tests the pointer against it. CollectUi finds the outermost canvases,
 * sorts them and lets Walk go down each tree, passing layout, group flags, rotation and clip from
 * parent to child. DrawUi reads the list forwards and RaycastUi reads it backwards, so what is
 * drawn last is hit first. The list holds raw object pointers and is rebuilt on each CollectUi
 * call. Every conversion between window pixels and canvas units goes through UiScale, which reads
 * the window size afresh.
 */
#include "engine/ui/canvas.h"

#include <algorithm>

#include "engine/registry.h"
#include "engine/tween/tween.h"
#include "engine/ui/graphic.h"
#include "engine/ui/keyboard_focus.h"
#include "engine/world.h"

namespace engine {
namespace {

// With no current world the reference size is returned, which makes UiScale 1. The floor of 1
// pixel keeps the scale above zero, since CanvasSize and ScreenToCanvas divide by it.
Vec2 WindowSize() {
  if (!World::HasCurrent()) return {kReferenceWidth, kReferenceHeight};
  const World& w = World::Current();
  return {static_cast<float>(std::max(1, w.screenWidth)), static_cast<float>(std::max(1, w.screenHeight))};
}

// Rectangles that do not meet give a zero size, not a negative one: x spans 0..10 and 20..30 give
// x0 = 20, x1 = 10 and a width of 0.
Rect Intersect(const Rect& a, const Rect& b) {
  const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  const float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// Canvas y points up and window y down, so the canvas minimum lands at the larger window y. Taking
// the smaller coordinate and the absolute difference restores a top-left corner with a positive
// size.
Rect ScreenOf(const UiLayout& l) {
  const Vec2 a = CanvasToScreen(l.CanvasMin()), b = CanvasToScreen(l.CanvasMax());
  const float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
  return {x0, y0, std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

struct WalkState {
  UiLayout layout;
  float alpha = 1, rotation = 0;
  bool interactable = true, blocks = true, hasClip = false;
  Rect clip;
};

// `st` is taken by value on purpose: each call changes its own copy, so what one child sets
// reaches its descendants but not its siblings.
void Walk(GameObject& obj, WalkState st, bool canvasRoot, std::vector<UiNode>& out) {
  if (!obj.activeInHierarchy() || obj.IsDestroyPending()) return;
  // A nested canvas switched off draws nothing and takes no pointer, though it stays shown.
  if (const auto* c = obj.GetComponent<Canvas>(); c && !c->enabled()) return;
  // The outermost canvas keeps the full-window layout it was given; its own RectTransform and
  // rotation are not applied.
  if (!canvasRoot) {
    if (const auto* rt = obj.GetComponent<RectTransform>()) st.layout = RectTransform::LayoutIn(st.layout, *rt);
    st.rotation -= obj.transform.localRotation;  // counter-clockwise in layout = clockwise negated on screen
  }
  if (const auto* g = obj.GetComponent<CanvasGroup>(); g && g->enabled()) {
    // Such a group replaces the inherited alpha and flags with its own. The clip is not touched,
    // so a mask further up still cuts this subtree.
    if (g->ignoreParentGroups) {
      st.alpha = g->alpha;
      st.interactable = g->interactable;
      st.blocks = g->blocksRaycasts;
    } else {
      st.alpha *= g->alpha;
      st.interactable = st.interactable && g->interactable;
      st.blocks = st.blocks && g->blocksRaycasts;
    }
  }
  UiNode node;
  node.object = &obj;
  node.layout = st.layout;
  node.screen = ScreenOf(st.layout);
  node.pixelsPerUnit = UiScale() * std::abs(st.layout.frame.scale.y);
  node.rotation = st.rotation;
  node.alpha = st.alpha;
  node.interactable = st.interactable;
  node.blocksRaycasts = st.blocks;
  node.hasClip = st.hasClip;
  node.clip = st.clip;
  out.push_back(node);
  // The node is already in the list with the clip of its parents, so a mask cuts its children but
  // not its own graphics. Nested masks narrow the clip to their overlap.
  if (const auto* mask = obj.GetComponent<RectMask2D>(); mask && mask->enabled()) {
    st.clip = st.hasClip ? Intersect(st.clip, node.screen) : node.screen;
    st.hasClip = true;
  }
  for (int i = 0; i < obj.ChildCount(); ++i) Walk(*obj.Child(i), st, false, out);
}

// Outermost canvases below `obj`, in scene order.
void FindCanvases(GameObject& obj, std::vector<Canvas*>& out) {
  // The search ends at the first canvas on each branch, even a disabled one, so a canvas nested
  // below a disabled one is not picked up as an outermost canvas.
  if (!obj.activeInHierarchy() || obj.IsDestroyPending()) return;
  if (Canvas* c = obj.GetComponent<Canvas>()) {
    if (c->enabled()) out.push_back(c);
    return;
  }
  for (int i = 0; i < obj.ChildCount(); ++i) FindCanvases(*obj.Child(i), out);
}

}  // namespace

float UiScale() {
  const Vec2 w = WindowSize();
  return std::min(w.x / kReferenceWidth, w.y / kReferenceHeight);
}

// A 2160 x 1920 window has scale min(2, 1) = 1, so the canvas is 2160 x 1920 units: wider than the
// reference, equally high.
Vec2 CanvasSize() { return WindowSize() * (1 / UiScale()); }

Vec2 CanvasToScreen(Vec2 c) {
  const float s = UiScale();
  return {c.x * s, WindowSize().y - c.y * s};
}

Vec2 ScreenToCanvas(Vec2 p) {
  const float s = UiScale();
  return {p.x / s, (WindowSize().y - p.y) / s};
}

void CollectUi(std::vector<UiNode>& out) {
  out.clear();
  if (!World::HasCurrent()) return;
  std::vector<Canvas*> canvases;
  for (const auto& root : World::Current().Roots()) FindCanvases(*root, canvases);
  // Canvases arrive in scene order; the stable sort keeps that order among equal sortingOrder
  // values.
  std::stable_sort(canvases.begin(), canvases.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  WalkState full;
  full.layout.max = CanvasSize();
  for (Canvas* c : canvases) Walk(*c->gameObject(), full, true, out);
}

GameObject* RaycastUi(const std::vector<UiNode>& nodes, Vec2 p) {
  for (size_t i = nodes.size(); i-- > 0;) {
    const UiNode& n = nodes[i];
    if (!n.blocksRaycasts || !n.screen.Contains(p) || (n.hasClip && !n.clip.Contains(p))) continue;
    // A node counts as hit only if it carries an enabled graphic that takes hits. Otherwise the
    // search goes on to the nodes drawn earlier, so empty containers let the pointer through.
    for (const auto& c : n.object->Components()) {
      const auto* g = dynamic_cast<const Graphic*>(c.get());
      if (g && g->enabled() && g->raycastTarget) return n.object;
    }
  }
  return nullptr;
}

bool GroupsAllowInteraction(const GameObject* obj) {
  for (; obj; obj = obj->parent()) {
    const auto* g = obj->GetComponent<CanvasGroup>();
    if (!g || !g->enabled()) continue;
    // The group's own flag is tested before ignoreParentGroups, because that setting cuts off only
    // the groups above it.
    if (!g->interactable) return false;
    if (g->ignoreParentGroups) return true;
  }
  return true;
}

void DrawUi(DrawList& out) {
  std::vector<UiNode> nodes;
  CollectUi(nodes);
  for (const UiNode& n : nodes)
    for (const auto& c : n.object->Components())
      if (const auto* g = dynamic_cast<const Graphic*>(c.get()); g && g->enabled()) g->Draw(n, out);
  KeyboardFocus::Main().DrawRing(nodes, out);  // over every canvas
}

void InstallUi(World& world) {
  world.AddDrawPass([](DrawList& out) { DrawUi(out); });
  InstallTweens(world);
}

void Canvas::Describe(TypeInfo<Canvas>& t) { t.Field("sortingOrder", &Canvas::sortingOrder); }

void CanvasGroup::Describe(TypeInfo<CanvasGroup>& t) {
  t.Field("alpha", &CanvasGroup::alpha)
      .Field("interactable", &CanvasGroup::interactable)
      .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
      .Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
}

}  // namespace engine
