/*
 * Moves a content rectangle behind a viewport by drag, wheel, coasting and spring-back. The
 * pointer handlers set the content's anchoredPosition at once; LateUpdate then springs or coasts
 * it while no drag is on, and during a drag measures the velocity to coast with later. Limits come
 * from GetBounds followed by Offset, both in the coordinates of the content's parent, so a
 * correction can be added straight to anchoredPosition.
 */
#include "engine/ui/scroll_rect.h"

#include <cmath>

#include "engine/log.h"
#include "engine/registry.h"
#include "engine/ui/canvas.h"
#include "engine/world.h"

namespace engine {
namespace {

float& At(Vec2& v, int axis) { return axis == 0 ? v.x : v.y; }
float At(const Vec2& v, int axis) { return axis == 0 ? v.x : v.y; }

// How far a drag past the edge moves the content: less and less the farther it goes.
float RubberDelta(float overStretching, float viewSize) {
  // An empty view would divide by zero. Otherwise the result approaches viewSize but never reaches
  // it: in a view of 1000, a pull of 1000 past the edge moves the content about 355.
  if (viewSize <= 0) return 0;
  return (1 - 1 / (std::abs(overStretching) * 0.55f / viewSize + 1)) * viewSize * (overStretching < 0 ? -1.0f : 1.0f);
}


}  // namespace

void ScrollRect::Awake() {
  // Without a Viewport of its own the object's rectangle serves as one, and it gets a mask if it
  // has none.
  if (!Viewport) Viewport = GetComponent<RectTransform>();
  if (Viewport && !Viewport->GetComponent<RectMask2D>()) Viewport->gameObject()->AddComponent<RectMask2D>();
  if (!Content) Log::Warningf(gameObject()->Path(), ": ScrollRect has no Content");
  if (Content) prevPosition_ = Content->anchoredPosition;
}

bool ScrollRect::GetBounds(Bounds& content, Bounds& view) const {
  if (!Content || !Viewport || !Content->gameObject()) return false;
  // Everything in the content's parent's coordinates: its frame maps them to canvas units.
  const UiLayout c = Content->Layout();
  const UiLayout v = Viewport->Layout();
  const GameObject* parentObj = Content->gameObject()->parent();
  const RectTransform* parent = parentObj ? parentObj->GetComponent<RectTransform>() : nullptr;
  UiFrame pf = parent ? parent->Layout().frame : UiFrame{};
  // The conversion below divides by this scale.
  if (pf.scale.x == 0 || pf.scale.y == 0) return false;
  auto toParent = [&](Vec2 canvas) {
    return Vec2{(canvas.x - pf.offset.x) / pf.scale.x, (canvas.y - pf.offset.y) / pf.scale.y};
  };
  const Vec2 c0 = toParent(c.CanvasMin()), c1 = toParent(c.CanvasMax());
  const Vec2 v0 = toParent(v.CanvasMin()), v1 = toParent(v.CanvasMax());
  // A negative scale can swap the two corners, so they are put in order again.
  content = {{std::min(c0.x, c1.x), std::min(c0.y, c1.y)}, {std::max(c0.x, c1.x), std::max(c0.y, c1.y)}};
  view = {{std::min(v0.x, v1.x), std::min(v0.y, v1.y)}, {std::max(v0.x, v1.x), std::max(v0.y, v1.y)}};
  // A content smaller than the view counts as view-sized, grown about its pivot.
  for (int a = 0; a < 2; ++a) {
    // A list 300 tall with pivot y 1, at 200 to 500 in a view of 0 to 500, has an excess of 200
    // and becomes 0 to 500. Offset then finds no gap, and the short list rests at the top.
    const float excess = (At(view.max, a) - At(view.min, a)) - (At(content.max, a) - At(content.min, a));
    if (excess > 0) {
      At(content.min, a) -= excess * At(Content->pivot, a);
      At(content.max, a) += excess * (1 - At(Content->pivot, a));
    }
  }
  return true;
}

// The correction that closes the gap at an edge once the content has moved by delta, which lets
// callers test a move before making it. GetBounds has made the content at least as large as the
// view, so an axis has a gap on one side at most. View 0 to 500, content 0 to 800 and a delta of
// 50 give -50.
Vec2 ScrollRect::Offset(const Bounds& content, const Bounds& view, Vec2 delta) const {
  Vec2 offset;
  if (movementType == MovementType::Unrestricted) return offset;
  const bool on[2] = {horizontal, vertical};
  for (int a = 0; a < 2; ++a) {
    if (!on[a]) continue;
    const float lo = At(content.min, a) + At(delta, a), hi = At(content.max, a) + At(delta, a);
    if (a == 0) {
      if (lo > At(view.min, a)) At(offset, a) = At(view.min, a) - lo;
      else if (hi < At(view.max, a)) At(offset, a) = At(view.max, a) - hi;
    } else {
      if (hi < At(view.max, a)) At(offset, a) = At(view.max, a) - hi;
      else if (lo > At(view.min, a)) At(offset, a) = At(view.min, a) - lo;
    }
  }
  return offset;
}

// A disabled axis keeps its present value, so callers may work out both axes freely.
void ScrollRect::SetContentPosition(Vec2 p) {
  if (!horizontal) p.x = Content->anchoredPosition.x;
  if (!vertical) p.y = Content->anchoredPosition.y;
  Content->anchoredPosition = p;
}

Vec2 ScrollRect::ScreenDeltaToContent(Vec2 px) const {
  const GameObject* parentObj = Content->gameObject()->parent();
  const RectTransform* parent = parentObj ? parentObj->GetComponent<RectTransform>() : nullptr;
  const UiFrame pf = parent ? parent->Layout().frame : UiFrame{};
  const float s = UiScale();
  // Window y runs down and content y runs up, hence the minus sign. At a UI scale of 0.5 under an
  // unscaled parent, 10 pixels down become -20. A zero parent scale counts as 1.
  return {px.x / s / (pf.scale.x != 0 ? pf.scale.x : 1), -px.y / s / (pf.scale.y != 0 ? pf.scale.y : 1)};
}

void ScrollRect::OnBeginDrag(const PointerEvent& e) {
  if (!Content || !isActiveAndEnabled()) return;
  dragging_ = true;
  pointerStart_ = e.pressPosition;  // the content follows the pointer from where it went down
  contentStart_ = Content->anchoredPosition;
}

void ScrollRect::OnDrag(const PointerEvent& e) {
  if (!dragging_ || !Content) return;
  Bounds content, view;
  if (!GetBounds(content, view)) return;
  // Measured from the start of the drag, not from the last event, so the rubber-band resistance
  // does not build up and moving the pointer back brings the content back.
  Vec2 position = contentStart_ + ScreenDeltaToContent(e.position - pointerStart_);
  // The bounds describe the content where it is now, so the move is given relative to that
  // position.
  const Vec2 offset = Offset(content, view, position - Content->anchoredPosition);
  position = position + offset;
  if (movementType == MovementType::Elastic) {
    // The position now lies exactly on the edge, and Elastic gives part of the overshoot back. An
    // offset of -100 in a view of 500 leaves the content about 50 past the edge; Clamped stays on
    // it.
    for (int a = 0; a < 2; ++a)
      if (At(offset, a) != 0) At(position, a) -= RubberDelta(At(offset, a), At(view.max, a) - At(view.min, a));
  }
  SetContentPosition(position);
}

void ScrollRect::OnScroll(const PointerEvent& e) {
  if (!Content) return;
  Bounds content, view;
  if (!GetBounds(content, view)) return;
  // Wheel away from the user shows what is above: the content moves down.
  Vec2 delta = vertical ? Vec2{0, -e.wheel} : Vec2{e.wheel, 0};
  Vec2 position = Content->anchoredPosition + delta * scrollSensitivity;
  // Only Clamped stops at the edge here; an Elastic content may pass it, and LateUpdate pulls it
  // back.
  if (movementType == MovementType::Clamped) position = position + Offset(content, view, position - Content->anchoredPosition);
  SetContentPosition(position);
  // Holds until the next LateUpdate, which uses a slower spring for that frame.
  scrolling_ = true;
}

void ScrollRect::LateUpdate() {
  if (!Content) return;
  Bounds content, view;
  if (!GetBounds(content, view)) return;
  const float dt = Time::unscaledDeltaTime();
  const Vec2 offset = Offset(content, view, {});
  // A drag owns the position, so neither spring nor coasting acts during one.
  if (!dragging_ && (offset != Vec2{} || velocity != Vec2{}) && dt > 0) {
    Vec2 position = Content->anchoredPosition;
    for (int a = 0; a < 2; ++a) {
      if (movementType == MovementType::Elastic && At(offset, a) != 0) {
        float speed = At(velocity, a);
        const float smooth = scrolling_ ? elasticity * 3 : elasticity;
        // The target is the edge itself. The spring starts from the current velocity, so coasting
        // into an edge runs smoothly into the pull back.
        At(position, a) = SmoothDamp(At(position, a), At(position, a) + At(offset, a), speed, smooth, dt);
        if (std::abs(speed) < 1) speed = 0;
        At(velocity, a) = speed;
      } else if (inertia) {
        // decelerationRate is the share of speed left after one second, and the power makes that
        // independent of frame rate: at 0.25, a frame of 0.5 s keeps half, and two of them keep a
        // quarter.
        At(velocity, a) *= std::pow(decelerationRate, dt);
        if (std::abs(At(velocity, a)) < 1) At(velocity, a) = 0;
        At(position, a) += At(velocity, a) * dt;
      } else {
        At(velocity, a) = 0;
      }
    }
    // The offset found earlier belongs to the position before this step, so the limit is tested
    // again on the new one.
    if (movementType == MovementType::Clamped)
      position = position + Offset(content, view, position - Content->anchoredPosition);
    SetContentPosition(position);
  }
  if (dragging_ && inertia && dt > 0) {
    const Vec2 now = (Content->anchoredPosition - prevPosition_) * (1 / dt);
    // Blends towards the latest speed to even out jerky pointer motion: a frame of 0.02 s takes in
    // a fifth of the difference, and one of 0.1 s or more takes all of it.
    const float k = std::min(1.0f, dt * 10);
    velocity = velocity + (now - velocity) * k;
  }
  if (!horizontal) velocity.x = 0;
  if (!vertical) velocity.y = 0;
  // Stored after every move of this frame, so that the next difference holds only what happened
  // since.
  prevPosition_ = Content->anchoredPosition;
  scrolling_ = false;
}

Vec2 ScrollRect::normalizedPosition() const {
  Vec2 n;
  Bounds content, view;
  if (!GetBounds(content, view)) return n;
  for (int a = 0; a < 2; ++a) {
    const float hidden = (At(content.max, a) - At(content.min, a)) - (At(view.max, a) - At(view.min, a));
    // With nothing hidden the division would blow up, so the answer is just 0 or 1, depending on
    // whether the content starts below the view's minimum edge.
    if (std::abs(hidden) < 1e-4f) At(n, a) = At(view.min, a) > At(content.min, a) + 1e-4f ? 1.0f : 0.0f;
    else At(n, a) = (At(view.min, a) - At(content.min, a)) / hidden;
  }
  return n;
}

void ScrollRect::SetNormalized(int axis, float value) {
  Bounds content, view;
  if (!GetBounds(content, view)) return;
  const float hidden = (At(content.max, axis) - At(content.min, axis)) - (At(view.max, axis) - At(view.min, axis));
  // The reverse of normalizedPosition: with 300 hidden, a value of 1 puts the content's minimum
  // 300 below the view's. The value is not clamped, and the axis is written directly even if
  // dragging may not move it.
  const float wantedMin = At(view.min, axis) - value * hidden;
  const float move = wantedMin - At(content.min, axis);
  if (std::abs(move) > 1e-4f) {
    At(Content->anchoredPosition, axis) += move;
    // Keeps a jump made during a drag from being measured as speed; clearing the velocity stops
    // any coasting on this axis.
    prevPosition_ = Content->anchoredPosition;
    At(velocity, axis) = 0;
  }
}

void ScrollRect::SetNormalizedPosition(Vec2 p) {
  SetNormalized(0, p.x);
  SetNormalized(1, p.y);
}

void ScrollRect::SetMovementType(const std::string& name) {
  // Names must match exactly, in lower case; an unknown one logs a warning and leaves the current
  // type.
  if (name == "unrestricted") movementType = MovementType::Unrestricted;
  else if (name == "elastic") movementType = MovementType::Elastic;
  else if (name == "clamped") movementType = MovementType::Clamped;
  else Log::Warningf("ScrollRect: unknown movementType '", name, "' (unrestricted, elastic, clamped)");
}

void ScrollRect::Describe(TypeInfo<ScrollRect>& t) {
  t.Ref("Content", &ScrollRect::Content)
      .Ref("Viewport", &ScrollRect::Viewport)
      .Field("horizontal", &ScrollRect::horizontal)
      .Field("vertical", &ScrollRect::vertical)
      .Setter("movementType", &ScrollRect::SetMovementType)
      .Field("elasticity", &ScrollRect::elasticity)
      .Field("inertia", &ScrollRect::inertia)
      .Field("decelerationRate", &ScrollRect::decelerationRate)
      .Field("scrollSensitivity", &ScrollRect::scrollSensitivity);
}

}  // namespace engine
