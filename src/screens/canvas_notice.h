// The notice page, opened and closed with the pop-up animation. The game manager shows it
// once for every new notice version (the version text stored under "NoticeVersion").
#pragma once
#include "engine/registry.h"
#include "ui/canvas_window.h"
#include "ui/qor_custom_button.h"

class UI_QorCustomAnimation;

class Canvas_Notice : public QOR::CanvasWindow<Canvas_Notice> {
 public:
  UI_QorCustomAnimation* uiAni = nullptr;
  QOR::QorCustomButton* QorButton_Back = nullptr;

  void Awake() override;
  void Show() override;        // animated, with the window sound; the back key closes it
  void ShowWithOutAni();       // at once, with the back-key entry only
  void Hide() override;        // animated when it can be

  static void Describe(engine::TypeInfo<Canvas_Notice>& t);

 private:
  QOR::Action HideAction() { return QOR::Action::Bind<Canvas_Notice>(this, &Canvas_Notice::Hide); }
  bool closing_ = false;
};
