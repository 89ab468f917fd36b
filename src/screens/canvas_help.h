// The help page: a scrolling text over everything. While it is open the game is paused, and
// the lobby, the play screen and the board are not drawn (their windows stay shown, so
// closing the page brings back exactly what was there).
#pragma once
#include "engine/registry.h"
#include "engine/ui/scroll_rect.h"
#include "ui/canvas_window.h"
#include "ui/qor_custom_button.h"

class UI_QorCustomAnimation;

class Canvas_Help : public QOR::CanvasWindow<Canvas_Help> {
 public:
  QOR::QorCustomButton* Button_Back = nullptr;
  engine::ScrollRect* scrollRect = nullptr;
  UI_QorCustomAnimation* uiQorCustom = nullptr;   // open/close animation; may be absent

  void Awake() override;
  void Show() override;   // back key, tutorial flag cleared, screens below off, scrolled to the top, paused
  void Hide() override;   // the reverse; the game runs at time scale 1 again

  static void Describe(engine::TypeInfo<Canvas_Help>& t);

 private:
  QOR::Action HideAction() { return QOR::Action::Bind<Canvas_Help>(this, &Canvas_Help::Hide); }
  void ScreensBelow(bool on);
  bool closing_ = false;   // the closing animation runs
};
