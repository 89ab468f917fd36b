// A slider: a value between min and max, set by pressing and dragging along the slider's
// rectangle. Its "Fill" child is stretched from the start to the value and its "Handle"
// child is anchored at the value (both optional: a prefab may set "Fill": null).
#pragma once
#include "engine/ui/selectable.h"

namespace engine {

enum class SliderDirection { LeftToRight, BottomToTop };

class Slider : public Selectable {
 public:
  float minValue = 0, maxValue = 1;
  bool wholeNumbers = false;                 // values are rounded to whole numbers
  SliderDirection direction = SliderDirection::LeftToRight;   // prefab: 0 or 1
  GameObject* Fill = nullptr;                // a RectTransform child
  GameObject* Handle = nullptr;
  UiEvent<float> onValueChanged;

  float value() const { return value_; }
  void SetValue(float v);                    // clamped (and rounded); fires when it changes
  void SetValueWithoutNotify(float v);
  float normalizedValue() const;
  void SetNormalizedValue(float n) { SetValue(minValue + (maxValue - minValue) * n); }

  bool HandlesDrag() const override { return true; }
  void OnPointerDown(const PointerEvent& e) override;
  void OnDrag(const PointerEvent& e) override;
  void Awake() override { Selectable::Awake(); Set(value_); }  // prefab values clamped
  static void Describe(TypeInfo<Slider>& t);

 private:
  bool Set(float v);                         // true when the value changed
  void SetFromPointer(Vec2 screen);
  void UpdateVisuals();
  float value_ = 0;
};

}  // namespace engine
