/*
 * Works out where an element's rectangle lies by walking from the outermost canvas down to it,
 * then converts the result to window pixels. Each query runs Layout afresh and nothing is cached,
 * so a changed field shows at once and the cost grows with depth.
 */
#include "engine/ui/rect_transform.h"

#include <vector>

#include "engine/registry.h"
#include "engine/ui/canvas.h"

namespace engine {
namespace {

Vec2 Mul(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }

}  // namespace

// On one axis: parent 0 to 1080, anchors 0 and 1, sizeDelta -40, pivot 0.5 and no offset give size
// 1040, pivot point 540 and a rectangle from 20 to 1060.
UiLayout RectTransform::LayoutIn(const UiLayout& parent, const RectTransform& rt) {
  const Vec2 psize = parent.Size();
  const Vec2 amin = parent.min + Mul(rt.anchorMin, psize);
  const Vec2 amax = parent.min + Mul(rt.anchorMax, psize);
  const Vec2 box = amax - amin;
  const Vec2 size = box + rt.sizeDelta;
  const Vec2 pivotPoint = amin + Mul(box, rt.pivot) + rt.anchoredPosition;
  UiLayout out;
  out.min = pivotPoint - Mul(size, rt.pivot);
  out.max = out.min + size;
  const Vec3 s = rt.gameObject() ? rt.gameObject()->transform.localScale : Vec3{1, 1, 1};
  out.frame.scale = Mul(parent.frame.scale, {s.x, s.y});
  // Chosen so that the pivot point lands where the parent's frame puts it, whatever the scale.
  // With scale 2 and pivot point 100 under an identity parent, the offset is -100: 100 stays at
  // 100 and 110 goes to 120.
  out.frame.offset = parent.frame.Apply(pivotPoint) - Mul(out.frame.scale, pivotPoint);
  return out;
}

UiLayout RectTransform::Layout() const {
  std::vector<const GameObject*> path;   // self first
  size_t top = std::string::npos;        // index of the outermost canvas holder
  for (const GameObject* o = gameObject(); o; o = o->parent()) {
    // Overwritten at every canvas on the way up, so the outermost one wins.
    if (o->GetComponent<Canvas>()) top = path.size();
    path.push_back(o);
  }
  UiLayout layout;
  layout.max = CanvasSize();
  const size_t first = top == std::string::npos ? path.size() : top;  // exclusive
  // Runs from the outside in, since each layout needs its parent's. The canvas holder itself is
  // left out, so its own anchors have no effect and it gets the full canvas; with no canvas above,
  // every ancestor takes part.
  for (size_t i = first; i-- > 0;)
    if (const auto* rt = path[i]->GetComponent<RectTransform>()) layout = LayoutIn(layout, *rt);
  return layout;
}

void RectTransform::GetWorldCorners(Vec2 out[4]) const {
  const UiLayout l = Layout();
  out[0] = CanvasToScreen(l.frame.Apply(l.min));
  out[1] = CanvasToScreen(l.frame.Apply({l.min.x, l.max.y}));
  out[2] = CanvasToScreen(l.frame.Apply(l.max));
  out[3] = CanvasToScreen(l.frame.Apply({l.max.x, l.min.y}));
}

Rect RectTransform::ScreenRect() const {
  Vec2 c[4];
  GetWorldCorners(c);
  // Two opposite corners are enough because frames scale and shift but never rotate. Ordering them
  // keeps width and height from going negative when y flips or a scale is negative.
  const float x0 = std::min(c[0].x, c[2].x), x1 = std::max(c[0].x, c[2].x);
  const float y0 = std::min(c[0].y, c[2].y), y1 = std::max(c[0].y, c[2].y);
  return {x0, y0, x1 - x0, y1 - y0};
}

Vec2 RectTransform::ScreenPosition() const {
  const UiLayout l = Layout();
  const Vec2 size = l.Size();
  return CanvasToScreen(l.frame.Apply(l.min + Mul(size, pivot)));
}

// The pivot is left as it is: with no margin the rectangle is the same for any pivot, which then
// matters only as the centre of scaling.
void RectTransform::Stretch() {
  anchorMin = {0, 0};
  anchorMax = {1, 1};
  sizeDelta = {0, 0};
  anchoredPosition = {0, 0};
}

void RectTransform::Describe(TypeInfo<RectTransform>& t) {
  t.Field("anchorMin", &RectTransform::anchorMin)
      .Field("anchorMax", &RectTransform::anchorMax)
      .Field("pivot", &RectTransform::pivot)
      .Field("anchoredPosition", &RectTransform::anchoredPosition)
      .Field("sizeDelta", &RectTransform::sizeDelta);
}

}  // namespace engine
