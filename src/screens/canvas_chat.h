// A dialogue box: a speaker's name on the left or the right, one line, one action button. A
// speaker on the left may bring a portrait (a template placed under Rt_CharPoint3D); a
// speaker on the right never does. The match flow shows the opponent's fixed phrases here.
#pragma once
#include <functional>
#include <string>

#include "engine/registry.h"
#include "engine/resources.h"
#include "engine/tween/ui_animator.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "ui/canvas_window.h"

class Canvas_Chat : public QOR::CanvasWindow<Canvas_Chat> {
 public:
  engine::UiAnimator* animator = nullptr;          // not used by the window's steps
  engine::RectTransform* Rt_CharPoint2D = nullptr;  // not used by the window's steps
  engine::RectTransform* Rt_CharPoint3D = nullptr;  // where a speaker's portrait goes
  engine::Text *Text_NameLeft = nullptr, *Text_NameRight = nullptr;
  engine::Text* Text_Message = nullptr;
  engine::Button* Button_Do = nullptr;
  engine::Text* Text_DoButtonName = nullptr;

  void Awake() override;  // switches off what the layout left under Rt_CharPoint3D
  using CanvasWindow::Show;
  // `model` may be null; it is placed only for a speaker on the left. A portrait placed by an
  // earlier line is removed first, so only the speaker's own shows.
  void Show(const engine::Prefab* model, const std::string& chatterName, bool IsLeftChater, const std::string& msg,
            const std::string& doButtonName, std::function<void()> doButtonCallback);
  void ChangeOnlyMessage(const std::string& msg);  // a click sound, then the new line

  static void Describe(engine::TypeInfo<Canvas_Chat>& t);

 private:
  engine::GameObject* portrait_ = nullptr;
};
