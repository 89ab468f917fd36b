/*
 * Shows the help page over the game and takes it away again. Show stops drawing the screens
 * beneath and sets the time scale to 0. Hide undoes both without waiting for the closing
 * animation, whose callback hides the window itself. Between the two, closing_ keeps a second Hide
 * from repeating the cleanup.
 */
#include "screens/canvas_help.h"

#include "board/board_sight.h"
#include "board/molbane.h"
#include "core/game_services.h"
#include "core/sm.h"
#include "engine/world.h"
#include "progress/player_info.h"
#include "screens/canvas_lobby.h"
#include "screens/canvas_play.h"
#include "ui/qor_esc_control.h"
#include "ui/ui_qor_custom_animation.h"

namespace {
constexpr float kScrollToTopDelay = 0.0001f;  // seconds, real time: after the page is laid out
}

void Canvas_Help::Describe(engine::TypeInfo<Canvas_Help>& t) {
  t.Ref("Button_Back", &Canvas_Help::Button_Back)
      .Ref("scrollRect", &Canvas_Help::scrollRect)
      .Ref("uiQorCustom", &Canvas_Help::uiQorCustom);
}

void Canvas_Help::Awake() {
  CanvasWindow::Awake();
  if (!IsFirst) return;
  if (Button_Back) Button_Back->OnPointClick += [this] { Hide(); };
}

void Canvas_Help::ScreensBelow(bool on) {
  if (Canvas_Play* play = Canvas_Play::inst(); play && play->canvas) play->canvas->SetEnabled(on);
  if (Canvas_Lobby* lobby = Canvas_Lobby::inst(); lobby && lobby->canvas) lobby->canvas->SetEnabled(on);
  if (Molbane* board = Molbane::inst()) BoardSight::Set(*board, on);
}

void Canvas_Help::Show() {
  if (IsShow()) return;
  closing_ = false;
  CanvasWindow::Show();
  QOR::QorEscControl::_Add(HideAction());
  if (SM::inst()) SM::inst()->PlaySfx(SM::inst()->ac_SuccessWindowPresentOpen);
  if (QOR::PlayerInfo* p = Game().player) p->_isTutorial = false;
  ScreensBelow(false);
  // The delay has to run in real time, because the time scale drops to 0 just below and a scaled
  // timer would stand still.
  InvokeUnScaledTime(kScrollToTopDelay, [this] {
    if (scrollRect) scrollRect->SetVerticalNormalizedPosition(1);
  });
  engine::Time::SetTimeScale(0);
  if (uiQorCustom) {
    // Input is off until the opening animation reports its end; without an animation it is left as
    // it was.
    m_Input_Set(false, 0);
    uiQorCustom->Open(E_UICanvasOpenAnimationType::Basic, [this] { m_Input_Set(true, 0); });
  }
}

void Canvas_Help::Hide() {
  if (!IsShow() || closing_) return CanvasWindow::Hide();
  QOR::QorEscControl::_Remove(HideAction());
  if (uiQorCustom && gameObject()->activeInHierarchy()) {
    m_Input_Set(false, 0);
    closing_ = true;
    uiQorCustom->Close(E_UICanvasOpenAnimationType::Basic, [this] {
      closing_ = false;
      m_Input_Set(true, 0);
      CanvasWindow::Hide();
    });
  } else {
    CanvasWindow::Hide();
  }
  ScreensBelow(true);
  // The scale becomes 1 whatever it was before Show.
  engine::Time::SetTimeScale(1);
}
