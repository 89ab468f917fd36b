/*
 * Keeps a number within a range and mirrors it in the anchors of two optional child objects. A
 * press or drag becomes a 0 to 1 position along the slider's screen rectangle, which is scaled to
 * the range and handed to SetValue. Set does the clamping, rounding and redrawing, and its result
 * tells SetValue whether to fire the event.
 */
#include "engine/ui/slider.h"

#include <cmath>

#include "engine/registry.h"
#include "engine/ui/rect_transform.h"

namespace engine {

float Slider::normalizedValue() const {
  return maxValue == minValue ? 0 : Clamp01((value_ - minValue) / (maxValue - minValue));
}

bool Slider::Set(float v) {
  // The range may run backwards, but std::clamp needs its bounds in order.
  const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  v = std::clamp(v, lo, hi);
  if (wholeNumbers) v = std::round(v);
  const bool changed = v != value_;
  value_ = v;
  // Runs even when the value is unchanged, so Awake places the children for a value loaded from a
  // prefab.
  UpdateVisuals();
  return changed;
}

void Slider::SetValue(float v) {
  if (Set(v)) onValueChanged.Invoke(value_);
}

void Slider::SetValueWithoutNotify(float v) { Set(v); }

void Slider::SetFromPointer(Vec2 screen) {
  const auto* rt = GetComponent<RectTransform>();
  if (!rt || !IsInteractable()) return;
  const Rect r = rt->ScreenRect();
  // Screen y grows downwards, so the vertical case measures up from the lower edge: y 100, height
  // 200 and a pointer at 150 give 0.75.
  const float n = direction == SliderDirection::LeftToRight
                      ? (r.w > 0 ? (screen.x - r.x) / r.w : 0)
                      : (r.h > 0 ? (r.y + r.h - screen.y) / r.h : 0);
  SetNormalizedValue(Clamp01(n));
}

void Slider::OnPointerDown(const PointerEvent& e) {
  Selectable::OnPointerDown(e);
  SetFromPointer(e.position);
}

void Slider::OnDrag(const PointerEvent& e) { SetFromPointer(e.position); }

void Slider::UpdateVisuals() {
  const float n = normalizedValue();
  const int axis = direction == SliderDirection::LeftToRight ? 0 : 1;
  if (auto* fill = Fill ? Fill->GetComponent<RectTransform>() : nullptr) {
    fill->anchorMin = {0, 0};
    fill->anchorMax = axis == 0 ? Vec2{n, 1} : Vec2{1, n};
  }
  if (auto* handle = Handle ? Handle->GetComponent<RectTransform>() : nullptr) {
    if (axis == 0) handle->anchorMin.x = handle->anchorMax.x = n;
    else handle->anchorMin.y = handle->anchorMax.y = n;
  }
}

void Slider::Describe(TypeInfo<Slider>& t) {
  DescribeSelectable(t);
  t.Field("minValue", &Slider::minValue)
      .Field("maxValue", &Slider::maxValue)
      .Field("wholeNumbers", &Slider::wholeNumbers)
      .Field("value", &Slider::value_)
      .Field("direction", &Slider::direction)
      .Ref("Fill", &Slider::Fill)
      .Ref("Handle", &Slider::Handle);
}

}  // namespace engine
