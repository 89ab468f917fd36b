#include "screens/canvas_new_study_word.h"

#include <algorithm>

#include "board/board_sight.h"
#include "board/molbane.h"
#include "core/game_services.h"
#include "core/palette.h"
#include "core/rm.h"
#include "core/sm.h"
#include "engine/world.h"
#include "screens/canvas_play.h"
#include "screens/study_words.h"
#include "ui/qor_esc_control.h"
#include "ui/ui_qor_custom_animation.h"

namespace {
constexpr float kScrollToTopDelay = 0.0001f;  // real seconds: after the new text is laid out
}  // namespace

void Canvas_NewStudyWord::Describe(engine::TypeInfo<Canvas_NewStudyWord>& t) {
  t.Ref("Text_Title", &Canvas_NewStudyWord::Text_Title)
      .Ref("Button_Back", &Canvas_NewStudyWord::Button_Back)
      .Ref("Text_Words", &Canvas_NewStudyWord::Text_Words)
      .Ref("scrollRect", &Canvas_NewStudyWord::scrollRect)
      .Ref("uiAni", &Canvas_NewStudyWord::uiAni);
}

void Canvas_NewStudyWord::Awake() {
  CanvasWindow::Awake();
  if (!IsFirst) return;
  if (Button_Back) Button_Back->OnPointClick = [this] { Hide(); };
}

void Canvas_NewStudyWord::Show(const TestWord& testWord, const std::string& title) {
  if (IsShow()) return;
  // A touch while the in-play options are still closing is not taken: the options give the
  // clock back when they are gone, which would start it under the list.
  if (Canvas_Option_Play* options = Canvas_Option_Play::inst(); options && options->IsShow()) return;
  CanvasWindow::Show();
  QOR::QorEscControl::_Add(BackAction());
  if (Text_Title) Text_Title->text = title;
  if (SM::inst()) SM::inst()->PlaySfxRandomPitch(SM::inst()->ac_SuccessWindowOpen);
  if (uiAni) {
    m_Input_Set(false, 0);
    uiAni->Open(E_UICanvasOpenAnimationType::Basic, [this] { m_Input_Set(true, 0); });
  }
  const RM* rm = RM::inst();
  const engine::Color red = rm ? rm->C_NaverCharRed : QOR::Palette::C_NaverCharRed;
  const engine::Color blue = rm ? rm->C_NaverCharBlueLight : QOR::Palette::C_NaverCharBlueLight;
  if (Text_Words) Text_Words->text = Screens::RoundWordListText(testWord, Game().lang, red, blue);
  FitWordsRect();
  SetRoundInSight(false);
  InvokeUnScaledTime(kScrollToTopDelay, [this] {
    if (scrollRect) scrollRect->SetVerticalNormalizedPosition(1);
  });
  // The round's clock runs on game time: with the scale at 0 it stands still.
  paused_ = true;
  engine::Time::SetTimeScale(0);
}

void Canvas_NewStudyWord::Hide() {
  if (!IsShow()) return CanvasWindow::Hide();
  QOR::QorEscControl::_Remove(BackAction());
  if (uiAni) {
    m_Input_Set(false, 0);
    uiAni->Close(E_UICanvasOpenAnimationType::Basic, [this] { CanvasWindow::Hide(); });
  } else {
    CanvasWindow::Hide();
  }
  // The clock runs again at full speed. (Not the scale found at opening: a pause window still
  // closing when the list opened gives its own scale back meanwhile, and the list must not
  // then put back the stopped clock it found.)
  if (paused_) engine::Time::SetTimeScale(1);
  paused_ = false;
  SetRoundInSight(true);
  m_Input_Set(true, 0);
}

void Canvas_NewStudyWord::SetRoundInSight(bool inSight) {
  if (Canvas_Play* play = Canvas_Play::inst(); play && play->canvas) play->canvas->SetEnabled(inSight);
  if (Molbane* board = Molbane::inst()) BoardSight::Set(*board, inSight);
}

// The text's rectangle is made as tall as its lines, so that the scroll view scrolls all of it.
void Canvas_NewStudyWord::FitWordsRect() {
  if (!Text_Words || !scrollRect || !scrollRect->Content) return;
  auto* rt = Text_Words->GetComponent<engine::RectTransform>();
  if (!rt) return;
  const float width = rt->RectSize().x;
  const int lines = Screens::EstimatedLines(Text_Words->text, width, Text_Words->fontSize);
  const float height = static_cast<float>(lines) * Text_Words->fontSize * 1.3f + 80;
  const float view = scrollRect->Viewport ? scrollRect->Viewport->RectSize().y : 0;
  scrollRect->Content->sizeDelta.y = std::max(height, view);
}
