// A scroll view: a content rectangle moved inside a viewport by dragging and the wheel.
//
// Positions are in the content's parent's units (reference units in the usual set-up).
// Movement types: Unrestricted (the content goes anywhere), Elastic (it may be pulled past
// the edges with growing resistance and springs back in `elasticity` seconds), Clamped (it
// stops at the edges). With `inertia` a released drag glides on, its speed multiplied by
// `decelerationRate` each second. All motion runs in real time. The viewport ("Viewport"
// child, or the scroll view itself) clips the content.
// Normalised position: 0 = left / bottom edge of the content in view, 1 = right / top.
#pragma once
#include "engine/object.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"

namespace engine {

enum class MovementType { Unrestricted, Elastic, Clamped };

class ScrollRect : public Component, public PointerHandler {
 public:
  RectTransform* Content = nullptr;
  RectTransform* Viewport = nullptr;          // the own rectangle when empty
  bool horizontal = true, vertical = true;
  MovementType movementType = MovementType::Elastic;
  float elasticity = 0.1f;
  bool inertia = true;
  float decelerationRate = 0.135f;
  float scrollSensitivity = 60;               // reference units per wheel line
  Vec2 velocity;                              // units per second

  Vec2 normalizedPosition() const;
  void SetNormalizedPosition(Vec2 p);
  float horizontalNormalizedPosition() const { return normalizedPosition().x; }
  float verticalNormalizedPosition() const { return normalizedPosition().y; }
  void SetHorizontalNormalizedPosition(float v) { SetNormalized(0, v); }
  void SetVerticalNormalizedPosition(float v) { SetNormalized(1, v); }
  void StopMovement() { velocity = {}; }
  bool IsDragging() const { return dragging_; }

  bool HandlesDrag() const override { return true; }
  bool HandlesScroll() const override { return true; }
  void OnInitializeDrag(const PointerEvent&) override { velocity = {}; }
  void OnBeginDrag(const PointerEvent& e) override;
  void OnDrag(const PointerEvent& e) override;
  void OnEndDrag(const PointerEvent&) override { dragging_ = false; }
  void OnScroll(const PointerEvent& e) override;

  void SetMovementType(const std::string& name);   // "unrestricted", "elastic", "clamped"
  void Awake() override;
  void OnDisable() override { dragging_ = false; velocity = {}; }
  void LateUpdate() override;
  static void Describe(TypeInfo<ScrollRect>& t);

 private:
  struct Bounds {
    Vec2 min, max;
  };
  // Content and view bounds in the content's parent's coordinates.
  bool GetBounds(Bounds& content, Bounds& view) const;
  Vec2 Offset(const Bounds& content, const Bounds& view, Vec2 delta) const;
  void SetContentPosition(Vec2 p);
  void SetNormalized(int axis, float v);
  Vec2 ScreenDeltaToContent(Vec2 pixels) const;

  bool dragging_ = false;
  Vec2 pointerStart_, contentStart_, prevPosition_;
  bool scrolling_ = false;    // moved by the wheel this frame
};

}  // namespace engine
