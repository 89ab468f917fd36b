/*
 * Runs a settings window whose controls act directly on the player record, the sound and the game
 * clock. Awake ties the widgets to the handlers; Show stops the clock and feeds the stored volumes
 * through the same handlers the sliders use. The ways out end in Hide: OnClose after the
 * animation, LeaveAtOnce directly when another page follows. The learning options save the record
 * with each press, while a slider changes it only in memory.
 */
#include "screens/canvas_option.h"

#include "core/dm.h"
#include "core/game_services.h"
#include "core/sm.h"
#include "engine/os.h"
#include "engine/world.h"
#include "progress/player_info.h"
#include "screens/canvas_creadit.h"
#include "screens/canvas_help.h"
#include "screens/canvas_play.h"
#include "screens/screen_common.h"
#include "screens/screen_format.h"
#include "services/google_play_manager.h"
#include "services/notify_local.h"
#include "ui/confirm_windows.h"
#include "ui/qor_esc_control.h"
#include "ui/ui_qor_custom_animation.h"

using QOR::PlayerInfo;
using namespace Screens;

void Canvas_Option::Describe(engine::TypeInfo<Canvas_Option>& t) {
  t.Ref("Slider_Bgm", &Canvas_Option::Slider_Bgm)
      .Ref("Text_BgmMsg", &Canvas_Option::Text_BgmMsg)
      .Ref("Slider_Sfx", &Canvas_Option::Slider_Sfx)
      .Ref("Text_SfxMsg", &Canvas_Option::Text_SfxMsg)
      .Ref("Button_Save", &Canvas_Option::Button_Save)
      .Ref("Button_Quit", &Canvas_Option::Button_Quit)
      .Ref("Button_Credit", &Canvas_Option::Button_Credit)
      .Ref("Button_Notice", &Canvas_Option::Button_Notice)
      .Ref("Button_Help", &Canvas_Option::Button_Help)
      .Ref("Button_Close", &Canvas_Option::Button_Close)
      .Ref("Button_Rating", &Canvas_Option::Button_Rating)
      .Ref("Button_UserWords", &Canvas_Option::Button_UserWords)
      .Ref("Button_Reminders", &Canvas_Option::Button_Reminders)
      .Ref("Text_Reminders", &Canvas_Option::Text_Reminders)
      .Ref("Button_ReviewByHistory", &Canvas_Option::Button_ReviewByHistory)
      .Ref("Text_ReviewByHistory", &Canvas_Option::Text_ReviewByHistory)
      .Ref("Button_ListeningTiles", &Canvas_Option::Button_ListeningTiles)
      .Ref("Text_ListeningTiles", &Canvas_Option::Text_ListeningTiles)
      .Ref("Button_RoundTime", &Canvas_Option::Button_RoundTime)
      .Ref("Text_RoundTime", &Canvas_Option::Text_RoundTime)
      .Ref("InputField_Name", &Canvas_Option::InputField_Name)
      .Ref("ca", &Canvas_Option::ca);
}

void Canvas_Option::Awake() {
  CanvasWindow::Awake();
  if (!IsFirst) return;
  if (Slider_Bgm) Slider_Bgm->onValueChanged.AddListener([this](float v) { OnSliderBgmValueChanged(v); });
  if (Slider_Sfx) Slider_Sfx->onValueChanged.AddListener([this](float v) { OnSliderSfxValueChanged(v); });
  if (Button_Save) Button_Save->OnPointClick = [this] { OnSave(); };
  if (Button_Quit) Button_Quit->OnPointClick = [this] { OnQuit(); };
  if (Button_Credit) Button_Credit->OnPointClick += [this] { OnCreadit(); };
  if (Button_Notice) Button_Notice->OnPointClick = [this] { OnNotice(); };
  if (Button_Help) Button_Help->OnPointClick = [this] { OnHelp(); };
  if (Button_Close) Button_Close->OnPointClick = [this] { OnClose(); };
  if (Button_Rating) Button_Rating->OnPointClick = [this] { OnRating(); };
  if (Button_UserWords) Button_UserWords->OnPointClick = [this] { OnUserWords(); };
  if (Button_Reminders) Button_Reminders->OnPointClick = [this] { OnReminders(); };
  if (Button_ReviewByHistory) Button_ReviewByHistory->OnPointClick = [this] { OnReviewByHistory(); };
  if (Button_ListeningTiles) Button_ListeningTiles->OnPointClick = [this] { OnListeningTiles(); };
  if (Button_RoundTime) Button_RoundTime->OnPointClick = [this] { OnRoundTime(); };
  if (InputField_Name) InputField_Name->onEndEdit.AddListener([this](const std::string& name) { OnRename(name); });
}

void Canvas_Option::Show(bool isHomeButtonOn) {
  // A second call must stop here: it would read the time scale of 0 set by the first one and save
  // that, and closing would then leave the game stopped.
  if (IsShow()) return;
  CanvasWindow::Show();
  QOR::QorEscControl::_Add(CloseAction());
  if (SM::inst()) SM::inst()->PlaySfx(SM::inst()->ac_SuccessWindowPresentOpen);
  if (ca) {
    // Input stays off until the opening animation calls back, so no button answers while the
    // window is still moving.
    m_Input_Set(false, 0);
    ca->Open(E_UICanvasOpenAnimationType::Basic, [this] { m_Input_Set(true, 0); });
  }
  savedTimeScale = engine::Time::timeScale();
  engine::Time::SetTimeScale(0);
  paused_ = true;
  if (const PlayerInfo* p = Game().player) {
    // Calling the slider handlers sets the sound, the label and the slider position in one step.
    OnSliderBgmValueChanged(p->_volume_Bgm);
    OnSliderSfxValueChanged(p->_volume_Sfx);
  }
  SetActive(Button_Save, isHomeButtonOn);
  // A program that cannot end itself (a browser page) offers no quit button.
  SetActive(Button_Quit, engine::Os::CanQuit());
  if (Text_Reminders) Text_Reminders->text = Text(NotifyLocal::Enabled() ? "Txid_Ui_RemindersOn" : "Txid_Ui_RemindersOff");
  ShowLearningOptions();
  // The profile name only where there are play services to keep it.
  SetActive(InputField_Name, GooglePlayManager::IsAvailable());
  if (InputField_Name) InputField_Name->SetTextWithoutNotify(GooglePlayManager::PlayerName());
}

void Canvas_Option::OnReminders() {
  NotifyLocal::SetEnabled(!NotifyLocal::Enabled());
  // The state is asked for again after the switch, not assumed, so the label shows what
  // NotifyLocal now holds.
  if (Text_Reminders) Text_Reminders->text = Text(NotifyLocal::Enabled() ? "Txid_Ui_RemindersOn" : "Txid_Ui_RemindersOff");
}

// ---- the learning options

std::string Canvas_Option::OptionLabel(const std::string& nameId, const std::string& value) {
  constexpr engine::Color kValue = engine::Color::Rgb255(242, 193, 78);  // the window's accent, 7:1 on the button
  return Text(nameId) + "\n" + Colored(value, kValue);
}

// Untimed returns first, as its allowance is a marker and not a length to print. The other kinds
// take their seconds from Canvas_Play::AllowTimeFor, so the label follows that function: from a
// base of 188 s, OneAndHalf shows 282 and Double 376.
std::string Canvas_Option::RoundTimeValue(PlayerInfo::E_RoundTime kind) {
  using E = PlayerInfo::E_RoundTime;
  if (kind == E::Untimed) return Text("Txid_LearnOpt_Untimed");
  const std::string seconds = FormatText(Text("Txid_LearnOpt_Seconds"), {std::to_string(Canvas_Play::AllowTimeFor(kind))});
  switch (kind) {
    case E::OneAndHalf: return seconds + " (\u00D71.5)";
    case E::Double: return seconds + " (\u00D72)";
    default: return seconds;
  }
}

// Rewrites all three labels from the record, so Show and the option handlers can share it. With no
// player the labels stay as they are.
void Canvas_Option::ShowLearningOptions() {
  const PlayerInfo* p = Game().player;
  if (!p) return;
  auto onOff = [](bool on) { return Text(on ? "Txid_LearnOpt_On" : "Txid_LearnOpt_Off"); };
  if (Text_ReviewByHistory) Text_ReviewByHistory->text = OptionLabel("Txid_LearnOpt_Review", onOff(p->m_Learn_ReviewByHistory));
  if (Text_ListeningTiles) Text_ListeningTiles->text = OptionLabel("Txid_LearnOpt_Listening", onOff(p->m_Learn_ListeningTiles));
  if (Text_RoundTime) Text_RoundTime->text = OptionLabel("Txid_LearnOpt_RoundTime", RoundTimeValue(p->RoundTime()));
}

// One press writes two fields: the option, which flips, and the mark that it has been chosen,
// which stays true even when the option is switched off again.
void Canvas_Option::OnReviewByHistory() {
  PlayerInfo* p = Game().player;
  if (!p) return;
  p->m_Learn_ReviewByHistory = !p->m_Learn_ReviewByHistory;
  p->m_Learn_ReviewOffered = true;  // chosen here: the first run's question is not asked any more
  SaveRecord();
  ShowLearningOptions();
}

void Canvas_Option::OnListeningTiles() {
  PlayerInfo* p = Game().player;
  if (!p) return;
  p->m_Learn_ListeningTiles = !p->m_Learn_ListeningTiles;
  SaveRecord();
  ShowLearningOptions();
}

// Steps through the values 0 to 3 and round again: from 3, (3 + 1) % 4 gives 0. It starts from
// RoundTime() and not from the raw field, so one press also replaces a stray stored value with a
// valid one.
void Canvas_Option::OnRoundTime() {
  PlayerInfo* p = Game().player;
  if (!p) return;
  // The next of the four, from whatever is stored (a value out of range counts as the first).
  p->m_Learn_RoundTime = (static_cast<int32_t>(p->RoundTime()) + 1) % 4;
  SaveRecord();
  ShowLearningOptions();
}

void Canvas_Option::OnRename(const std::string& name) {
  // An edit that ends with the name unchanged stops here, so no rename is asked for and no refusal
  // is shown.
  if (!GooglePlayManager::IsAvailable() || name == GooglePlayManager::PlayerName()) return;
  if (!GooglePlayManager::RenamePlayer(name)) CenterMessage(Text("Txid_Ui_NameRefused"), 2);
  // The field is filled from the service after a success as well as after a refusal, so it shows
  // the name in force. SetTextWithoutNotify keeps this from counting as another edit.
  if (InputField_Name) InputField_Name->SetTextWithoutNotify(GooglePlayManager::PlayerName());
}

// Hiding and the removal from the back key run on every call, but the clock is given back only
// while paused_ is set. A repeated Hide therefore cannot put an old time scale over one set since.
void Canvas_Option::Hide() {
  CanvasWindow::Hide();
  QOR::QorEscControl::_Remove(CloseAction());
  if (!paused_) return;
  paused_ = false;
  engine::Time::SetTimeScale(savedTimeScale);
}

// The back-key entry goes before the animation starts, so another press of the key cannot begin a
// second close. The game stays stopped until the animation's callback reaches Hide.
void Canvas_Option::OnClose() {
  if (!IsShow()) return;
  QOR::QorEscControl::_Remove(CloseAction());
  if (!ca) return Hide();
  m_Input_Set(false, 0);
  ca->Close(E_UICanvasOpenAnimationType::Basic, [this] { Hide(); });
}

// For handlers that open another page right after. The clock and the back key are settled before
// that page opens, so a page that notes the time scale at its opening finds the value from before
// the pause, not 0.
void Canvas_Option::LeaveAtOnce() {
  QOR::QorEscControl::_Remove(CloseAction());
  Hide();  // gives the saved time scale back
}

// Called by the slider and by Show, so it also has to move the slider. SetValueWithoutNotify does
// that without raising onValueChanged, which would call this handler again.
void Canvas_Option::OnSliderBgmValueChanged(float v) {
  if (PlayerInfo* p = Game().player) p->_volume_Bgm = v;
  if (SM::inst()) SM::inst()->SetBgmVolume(v);
  if (Text_BgmMsg) Text_BgmMsg->text = "BGM ( " + Percent(v) + "  )";
  if (Slider_Bgm) Slider_Bgm->SetValueWithoutNotify(v);
}

void Canvas_Option::OnSliderSfxValueChanged(float v) {
  if (PlayerInfo* p = Game().player) p->_volume_Sfx = v;
  if (SM::inst()) SM::inst()->SetSfxVolume(v);
  if (Text_SfxMsg) Text_SfxMsg->text = "SFX ( " + Percent(v) + " ) ";
  if (Slider_Sfx) Slider_Sfx->SetValueWithoutNotify(v);
}

void Canvas_Option::OnSave() {
  CenterMessage(Text("Txid_SaveData"), 2);
  SaveRecord();
}

void Canvas_Option::OnNotice() {
  LeaveAtOnce();
  // The notice is reached through a hook that may be unset; the options are closed in either case.
  if (Game().noticeShow) Game().noticeShow();
}

void Canvas_Option::OnHelp() {
  LeaveAtOnce();
  if (Canvas_Help::inst()) Canvas_Help::inst()->Show();
}

void Canvas_Option::OnCreadit() {
  OnClose();
  // The fade starts while the window is still closing. It is timed in real seconds because the
  // game clock stands at 0 until the closing animation ends.
  Canvas_Creadit::FadeOverToCredits(engine::TimeKind::Real);
}

// Nothing is saved or ended until the first button runs saveAndQuit; the cancel button carries no
// action.
void Canvas_Option::OnQuit() {
  auto saveAndQuit = [] {
    SaveRecord();  // the store writes synchronously: the record is whole before the loop ends
    engine::Os::RequestQuit();
  };
  Canvas_ConfirmWindow_Simple_Small::GetNewWindow({.caption = Text("Txid_QuitButton"),
                                                   .message = Text("Txid_QuitButtonConfirm"),
                                                   .a = {Text("Txid_Ok"), saveAndQuit},
                                                   .b = {Text("Txid_Cancel"), nullptr},
                                                   .timeScale = 0});
}

// The button that acts is b here, while in OnQuit it is a. The hook is tested when the button is
// pressed, not when the question opens.
void Canvas_Option::OnRating() {
  auto rate = [] {
    if (Game().rate) Game().rate("This is My Game !", DM::STR_ShareLink());
  };
  Canvas_ConfirmWindow_Simple_Small::GetNewWindow({.caption = Text("Txid_RateButton"),
                                                   .message = Text("Txid_RateButtonConfirm"),
                                                   .a = {.label = "NO"},
                                                   .b = {"OK", rate},
                                                   .timeScale = 1});
}

void Canvas_Option::OnUserWords() {
  auto read = [] {
    if (Game().readCustomFile) Game().readCustomFile();
  };
  // The help button uses the same hook as the rating, with an empty text and a different link.
  auto help = [] {
    if (Game().rate) Game().rate("", DM::STR_Assestment());
  };
  Canvas_ConfirmWindow_Simple::GetNewWindow({.caption = "",
                                             .message = Text("Txid_UserWordsReadInfo"),
                                             .a = {.label = "No"},
                                             .b = {"Ready", read},
                                             .c = {"HELP", help},
                                             .timeScale = 1});
}
