// UI_QorCustomAnimation: the opening and closing of pop-up panels. The panel grows out of its
// lower right corner (pivot (1, 0), scale 0) into its own pivot and scale, and shrinks back,
// in real time. Callers show the window first and Open it; on closing they Close it and hide
// the window in the callback. Both do nothing at all (and never call back) without `rt` or
// while the component's object is inactive.
#pragma once
#include <functional>

#include "engine/object.h"
#include "engine/registry.h"
#include "engine/ui/rect_transform.h"

enum class E_UICanvasOpenAnimationType { Basic = 0 };

class UI_QorCustomAnimation : public engine::Component {
 public:
  engine::RectTransform* rt = nullptr;        // the animated panel ("rt": "<child name>")
  engine::Vec2 originPivot{0.5f, 0.5f};       // captured at creation
  engine::Vec2 originSizeDelta;               // captured at creation; not used
  engine::Vec3 originLocalScale{1, 1, 1};     // captured at creation
  static inline engine::Vec2 ltAniOrginalPivot{1, 0};   // the corner it opens from
  E_UICanvasOpenAnimationType aniType = E_UICanvasOpenAnimationType::Basic;  // not read
  float aniDuration = 0.15f;                  // seconds, real time

  void Awake() override;
  void Open(E_UICanvasOpenAnimationType type, std::function<void()> callback);
  void Close(E_UICanvasOpenAnimationType type, std::function<void()> callback);
  static void Describe(engine::TypeInfo<UI_QorCustomAnimation>& t);

 private:
  engine::Routine Animate(bool opening, std::function<void()> callback);
};
