// FloatingCenterMessage: a one-line banner in the middle of the screen. Msg unfolds it
// (height and vertical scale 0 -> full, opacity 0 -> 1, over scrollTime s), keeps it for
// lifeTime s, fades it out (scrollTime s) — all in real time — and destroys the object
// scrollTime x 2.5 + lifeTime s of game time after it was shown. Each message is its own copy,
// so messages may overlap. Rich-text colour tags in the message show as colours.
#pragma once
#include <string>

#include "engine/object.h"
#include "engine/registry.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

class FloatingCenterMessage : public engine::Component {
 public:
  engine::RectTransform* Rt_Self = nullptr;        // the banner's panel
  engine::CanvasGroup* CanvasGroup = nullptr;      // used for its alpha only
  engine::Image* Image_Background = nullptr;       // not changed by code
  engine::Text* Text_Message = nullptr;
  float scrollTime = 0.1f;                         // seconds to unfold, and to fade
  engine::Vec2 originalSizeDelta;                  // the panel's laid-out size

  void Msg(const std::string& message, float lifeTime);
  static void Describe(engine::TypeInfo<FloatingCenterMessage>& t);

 private:
  engine::Routine Banner(float lifeTime);
};
