/*
 * Runs the two start-up windows as chains of tweens and callbacks. In the title, the end of the
 * cover's fade turns on the prompt, and the prompt's active state is what both the touch and the
 * back key test before they act; a touch then fades the cover in again and enters the lobby. In
 * the level choice, the position of the active toggle picks the level, a confirmation window asks
 * about it, and its "Ok" hides the screen and passes the level to onChosen.
 */
#include "screens/canvas_title.h"

#include <string>

#include "core/game_services.h"
#include "engine/tween/tween.h"
#include "engine/world.h"
#include "screens/screen_common.h"
#include "ui/confirm_windows.h"
#include "ui/qor_esc_control.h"

namespace {
constexpr float kIntro = 1.5f;    // the cover fades out
constexpr float kPrompt = 1;      // the prompt fades in (real time)
constexpr float kOutro = 0.5f;    // the cover comes back before the lobby
}  // namespace

// ---- Canvas_Title --------------------------------------------------------------------------

void Canvas_Title::Describe(engine::TypeInfo<Canvas_Title>& t) {
  t.Field("watingTime", &Canvas_Title::watingTime)
      .Ref("Text_TouchToStart", &Canvas_Title::Text_TouchToStart)
      .Ref("Button_Mask", &Canvas_Title::Button_Mask)
      .Ref("Image_Mask", &Canvas_Title::Image_Mask);
}

void Canvas_Title::Awake() {
  CanvasWindow::Awake();
  if (!IsFirst) return;
  if (Button_Mask) Button_Mask->OnPointClick = [this] { ON_TouchToStart(); };
}

void Canvas_Title::Show() {
  // A second call on an open title would add another back-key entry and restart the intro.
  if (IsShow()) return;
  CanvasWindow::Show();
  leaving_ = false;
  // The entry is on the stack from the start of the intro; ON_TouchToStart ignores calls until the
  // prompt is active.
  QOR::QorEscControl::_Add(TouchAction());
  Screens::SetActive(Text_TouchToStart, false);
  Screens::SetActive(Button_Mask, false);  // takes no touch during the intro
  if (!Image_Mask) return;
  // A fade still running on this object would go on changing the alpha set on the next line.
  engine::Tween::KillAll(Image_Mask->gameObject());
  Image_Mask->color.a = 1;
  engine::Tween::Fade(Image_Mask, 0, kIntro).OnComplete([this] {
    Screens::SetActive(Text_TouchToStart, true);
    if (Text_TouchToStart) {
      // The prompt is already active here though invisible, so a touch counts while it is still
      // fading in.
      Text_TouchToStart->color.a = 0;
      engine::Tween::Fade(Text_TouchToStart, 1, kPrompt).SetUpdate(engine::TimeKind::Real);
    }
    Screens::SetActive(Button_Mask, true);
  });
}

void Canvas_Title::ON_TouchToStart() {
  // The button stays active during the closing fade; `leaving_` makes further touches do nothing,
  // so the lobby is entered once.
  if (!Text_TouchToStart || !Text_TouchToStart->gameObject()->activeSelf() || leaving_) return;
  leaving_ = true;
  // Removed before the fade starts, so that a back key pressed in that half second does not find
  // the title's entry.
  QOR::QorEscControl::_Remove(TouchAction());
  auto enterLobby = [this] {
    Hide();
    if (Game().enterLobby) Game().enterLobby(false, nullptr, true);
  };
  if (!Image_Mask) return enterLobby();
  engine::Tween::Fade(Image_Mask, 1, kOutro).OnComplete(enterLobby);
}

void Canvas_Title::Update() {
  if (!engine::World::Current().input().BackKeyDown()) return;
  // During the intro the key does nothing; the title's own entry stays for a later press.
  if (!Text_TouchToStart || !Text_TouchToStart->gameObject()->activeSelf()) return;
  // The top entry need not be the title's: a window opened over it is answered first. An empty
  // action means there is nothing to run.
  if (QOR::Action top = QOR::QorEscControl::_LastPopup()) top();
}

// ---- Canvas_Init ---------------------------------------------------------------------------

void Canvas_Init::Describe(engine::TypeInfo<Canvas_Init>& t) {
  t.Ref("toggleGroup", &Canvas_Init::toggleGroup).Ref("QorButton_Select", &Canvas_Init::QorButton_Select);
}

void Canvas_Init::Awake() {
  CanvasWindow::Awake();
  if (!IsFirst) return;
  if (QorButton_Select) QorButton_Select->OnPointClick += [this] { OnSelect(); };
}

void Canvas_Init::Show() {
  if (IsShow()) return;
  CanvasWindow::Show();
  m_Input_Set(false, 0);
  m_Input_Set(true, 0.5f);  // a touch meant for the title does not land on a choice
}

// The toggle's place among its siblings is the index into kStartingLevels, so the toggles must be
// the group's first children and in the same order. The third toggle has index 2 and gives 3000.
// With no toggle on, the index stays -1 and no question is asked.
void Canvas_Init::OnSelect() {
  int index = -1;
  if (toggleGroup) {
    const std::vector<engine::Toggle*> on = toggleGroup->ActiveToggles();
    if (!on.empty()) index = on.front()->gameObject()->GetSiblingIndex();
  }
  // The level is stored before it is confirmed and stays stored after "Cancle"; only the call to
  // onChosen means that the player has decided.
  if (index >= 0 && index < static_cast<int>(std::size(kStartingLevels))) selectedLevel = kStartingLevels[index];
  if (index != -1) StartCoroutine(ConfirmRoutine(index));
}

engine::GameObject* Canvas_Init::AskReviewByHistory(std::function<void()> yes) {
  Canvas_ConfirmWindow_Simple_Small* window = Canvas_ConfirmWindow_Simple_Small::GetNewWindow(
      {.caption = Screens::Text("Txid_LearnOpt_OfferCaption"),
       .message = Screens::Text("Txid_LearnOpt_OfferContent"),
       .a = {.label = Screens::Text("Txid_LearnOpt_OfferNo")},
       .b = {Screens::Text("Txid_LearnOpt_OfferYes"), std::move(yes)},
       .timeScale = 1});
  return window ? window->gameObject() : nullptr;
}

engine::Routine Canvas_Init::ConfirmRoutine(int index) {
  auto ok = [this] {
    Hide();
    // The callback is moved to a local before it runs, so it can set a new onChosen without
    // replacing the function being executed.
    if (auto chosen = std::move(onChosen)) chosen(selectedLevel);
  };
  // The message ids count from 1: index 0 asks with "Txid_InitWordLevel1".
  Canvas_ConfirmWindow_Simple_Small* window = Canvas_ConfirmWindow_Simple_Small::GetNewWindow(
      {.caption = "",
       .message = Screens::Text("Txid_InitWordLevel" + std::to_string(index + 1)),
       .a = {"Cancle", nullptr},
       .b = {"Ok", ok},
       .timeScale = 1});
  // The handle stays in the routine's frame and the condition looks at it by reference: a
  // non-trivial capture copied into a co_await expression is destroyed twice by GCC 12.
  engine::Weak<engine::GameObject> object = window ? window->gameObject() : nullptr;
  // Ends when the question's object is gone, whichever answer closed it. If no window was made the
  // handle is null and the condition holds from the start.
  co_await engine::WaitUntil([&object] { return !object; });
}
