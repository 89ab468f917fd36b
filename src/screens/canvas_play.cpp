/*
 * Drives the screen shown over a running round, and the small options window that pauses it.
 * Canvas_Play::Show starts three coroutines: one pulses the score when bCurScoreDirty is raised,
 * one writes the clock, and one colours and swells it. The clock coroutines fetch the round from
 * the game services on each pass, so they follow a round that is replaced meanwhile. Apples are
 * earned and spent in the player record, saved at once and then shown. Canvas_Option_Play keeps
 * the game clock at 0 from its Show to its Hide.
 */
#include "screens/canvas_play.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "board/board_cursor.h"
#include "board/molbane.h"
#include "core/game_services.h"
#include "core/palette.h"
#include "core/qor_util.h"
#include "core/sm.h"
#include "engine/ui/keyboard_focus.h"
#include "engine/world.h"
#include "progress/player_info.h"
#include "progress/stage_result.h"
#include "screens/canvas_play100.h"
#include "screens/screen_common.h"
#include "screens/screen_format.h"
#include "ui/confirm_windows.h"
#include "ui/qor_esc_control.h"
#include "ui/ui_qor_custom_animation.h"

using QOR::PlayerInfo;

namespace {

constexpr float kUrgentSeconds = 30;  // the clock turns red and beats from here
constexpr int kTickSeconds = 10;      // and ticks from here
// The peak of the beat: 18 percent over the label's normal size.
constexpr float kBeatScale = 1.18f;
constexpr engine::Color kUrgentColor = engine::Color::Rgb255(255, 107, 107);  // 6.4:1 on the pill

PlayerInfo* Player() { return Game().player; }

// Accepts null, so a widget that was not bound needs no test at the call.
void SetActive(engine::Component* c, bool on) {
  if (c) c->gameObject()->SetActive(on);
}

// The board takes keys (its cursor, H for a hint) while a round runs with nothing over it: no
// window on the back-key stack, no lock (the fail screen), no fade, the clock running, and a
// play screen (single, match or stage) shown and taking input.
bool BoardTakesKeys() {
  if (!Game().HasState(QOR::PlayModeRun) || QOR::QorEscControl::_Count() > 0 ||
      QOR::QorEscControl::_LockState() == QOR::E_QorEscControl::Lock || !QOR::Canvas_Root::IsInteractable() ||
      engine::Time::timeScale() <= 0)
    return false;
  // One test serves both window classes, and a screen with no instance counts as not taking input.
  // It is enough that one of the two passes.
  const auto takes = [](const auto* w) { return w && w->IsShow() && w->m_CanInput() && w->canvasGroup->interactable; };
  return takes(Canvas_Play::inst()) || takes(Canvas_Play100::inst());
}

}  // namespace

// ---- Canvas_Play ---------------------------------------------------------------------------

int32_t Canvas_Play::AllowTimeFor(PlayerInfo::E_RoundTime kind) {
  // The multiplication comes before the division because these are whole numbers: 188 * 3 / 2 is
  // 282, while 3 / 2 taken first would give 1 and leave 188. A value outside the enumeration
  // leaves the switch and gets the normal time.
  switch (kind) {
    case PlayerInfo::E_RoundTime::OneAndHalf: return kRoundSeconds * 3 / 2;
    case PlayerInfo::E_RoundTime::Double: return kRoundSeconds * 2;
    case PlayerInfo::E_RoundTime::Untimed: return kUntimedAllowTime;
    case PlayerInfo::E_RoundTime::Normal: break;
  }
  return kRoundSeconds;
}

// The answer comes from the round's own allowance, not from the player's option, so changing the
// option does not turn a round already under way into practice. With no round it is false.
bool Canvas_Play::IsPractice(const StageResult* round) { return round && round->_allowTime == kUntimedAllowTime; }

void Canvas_Play::Describe(engine::TypeInfo<Canvas_Play>& t) {
  t.Ref("Panel_Single", &Canvas_Play::Panel_Single)
      .Ref("Panel_Multi", &Canvas_Play::Panel_Multi)
      .Ref("Text_MultiRemainTime", &Canvas_Play::Text_MultiRemainTime)
      .Ref("Text_LeftName", &Canvas_Play::Text_LeftName)
      .Ref("Text_LeftPointWinLose", &Canvas_Play::Text_LeftPointWinLose)
      .Ref("Text_LeftCount", &Canvas_Play::Text_LeftCount)
      .Ref("Text_RightName", &Canvas_Play::Text_RightName)
      .Ref("Text_RightPointWinLose", &Canvas_Play::Text_RightPointWinLose)
      .Ref("Text_RightCount", &Canvas_Play::Text_RightCount)
      .Ref("Button_Option", &Canvas_Play::Button_Option)
      .Ref("Button_Help", &Canvas_Play::Button_Help)
      .Ref("Button_Apple", &Canvas_Play::Button_Apple)
      .Ref("Text_Apple", &Canvas_Play::Text_Apple)
      .Ref("Button_WordReview", &Canvas_Play::Button_WordReview)
      .Ref("Button_Hint", &Canvas_Play::Button_Hint)
      .Ref("Button_Search", &Canvas_Play::Button_Search)
      .Ref("Text_SearchCount", &Canvas_Play::Text_SearchCount)
      .Ref("Text_Level_Num", &Canvas_Play::Text_Level_Num)
      .Ref("Text_Level_Word", &Canvas_Play::Text_Level_Word)
      .Ref("Text_Level_Mean", &Canvas_Play::Text_Level_Mean)
      .Ref("Image_ScoreStar", &Canvas_Play::Image_ScoreStar)
      .Ref("Text_Score", &Canvas_Play::Text_Score)
      .Ref("Text_RemainTime", &Canvas_Play::Text_RemainTime)
      .Ref("Button_Ad", &Canvas_Play::Button_Ad);
}

void Canvas_Play::Awake() {
  CanvasWindow::Awake();
  if (!IsFirst) return;
  // The calm colours are read from the scene here, before UrgencyRoutine paints over them; it
  // returns to them whenever more than kUrgentSeconds remain. The ring belongs to the image on the
  // clock's sibling named "Bg", and without one calmTimeRing_ keeps its initial value.
  if (Text_RemainTime) calmTimeColor_ = Text_RemainTime->color;
  if (Text_RemainTime && Text_RemainTime->gameObject()->parent())
    if (engine::GameObject* bg = Text_RemainTime->gameObject()->parent()->FindChild("Bg"))
      if (auto* image = bg->GetComponent<engine::Image>()) calmTimeRing_ = image->outlineColor;
  if (Button_Option) Button_Option->OnPointClick += [this] { OnOption(); };
  if (Button_Apple) Button_Apple->OnPointClick = [this] { OnApple(); };
  if (Button_WordReview) Button_WordReview->OnPointClick = [this] { OnWordReview(); };
  if (Button_Hint) Button_Hint->OnPointClick = [this] { OnHint(); };
  // Both hooks belong to BoardCursor and hold no pointer to this window, so they look up the
  // current screen at each key press.
  BoardCursor::keysAllowed = BoardTakesKeys;
  BoardCursor::hintKey = [] {  // H: the hint button, pressed as a pointer would
    Canvas_Play* play = Canvas_Play::inst();
    if (!play || !play->IsShow()) return;
    // OnHint is called directly only when there is no button or Press returns false, so one key
    // press does not ask for two hints.
    if (!play->Button_Hint || !engine::KeyboardFocus::Press(play->Button_Hint->gameObject())) play->OnHint();
  };
}

// A pulse or a beat can be cut off halfway when the screen goes away. Resetting the scale keeps
// the labels from being enlarged at the next opening.
void Canvas_Play::OnDisable() {
  if (Text_Score) Text_Score->gameObject()->transform.localScale = {1, 1, 1};
  for (engine::Text* clock : {Text_RemainTime, Text_MultiRemainTime})
    if (clock) clock->gameObject()->transform.localScale = {1, 1, 1};
}

void Canvas_Play::Show() {
  CanvasWindow::Show();
  m_Input_Set(true, 0.5f);
  // Cleared before ScorePulse starts, and the score below is set without animation, so a request
  // left from earlier does not make the score jump as the screen opens.
  bCurScoreDirty = false;
  if (const PlayerInfo* p = Player()) {
    UpdateScoreCur(p->ScoreCur(), false, false);
    LevelText(p->_wordLevel);
  }
  // The coroutine gets the addresses of the two members, not their values, so it sees each later
  // change. Both members have to outlive it.
  scorePulse_ = StartCoroutine(Screens::ScorePulse(&bCurScoreDirty, &Text_Score));
  // The clock label is chosen once per Show and handed to both clock coroutines, so the kind of
  // game must be settled before the screen is shown. An unset hook counts as a single game.
  const bool match = Game().isMatchSetting && Game().isMatchSetting();
  engine::Text* clock = match ? Text_MultiRemainTime : Text_RemainTime;
  remainTime_ = StartCoroutine(RemainTimeRoutine(clock));
  urgency_ = StartCoroutine(UrgencyRoutine(clock));
  RefreshAppleText();
}

void Canvas_Play::_SetToSingle() {
  SetActive(Panel_Single, true);
  SetActive(Panel_Multi, false);
}

// With Panel_Single off, HudBottomPixels finds no panel to measure and returns 0.
void Canvas_Play::_SetToMulti() {
  SetActive(Panel_Single, false);
  SetActive(Panel_Multi, true);
}

// The animation is only requested here; ScorePulse sees the flag through its pointer. A call
// without animation does not cancel a pulse already asked for.
void Canvas_Play::UpdateScoreCur(int score, bool bWithSound, bool bWithAnimation) {
  if (bWithSound && SM::inst()) SM::inst()->PlaySfxRandomPitch(SM::inst()->S_PointObtain);
  lastUpdateScore = score;
  if (Text_Score) Text_Score->text = std::to_string(score);
  if (bWithAnimation) bCurScoreDirty = true;
}

// Levels count from 1, the palette and the dictionary from 0, hence level - 1 in both: level 1
// takes entry 0. A missing dictionary record empties the word label, so the previous level's word
// does not stay.
void Canvas_Play::LevelText(int level) {
  // The level's rainbow colour, lightened where the pure one is too dark on the pill.
  const engine::Color color = QOR::Palette::ReadableRainbow(level - 1);
  if (Text_Level_Num) Text_Level_Num->text = Screens::Colored(std::to_string(level), color);
  const MyDicInfo* record = Screens::DicRecord(level - 1);
  if (Text_Level_Word) Text_Level_Word->text = record ? Screens::Colored(record->id, color) : std::string();
  if (!Text_Level_Mean) return;
  if (Game().lang == engine::SystemLanguage::Korean)
    Text_Level_Mean->text = record ? Screens::Colored(Screens::SpaceCommas(record->meanKorea), color) : std::string();
  else
    Text_Level_Mean->gameObject()->SetActive(false);
}

void Canvas_Play::RefreshAppleText() {
  if (Text_Apple && Player()) Text_Apple->text = std::to_string(Player()->_apple);
}

// Gives the lower edge of the "HudBack" bar as y + h: a bar at y 10 with a height of 110 gives
// 120. A hidden screen, an inactive single panel or a missing bar gives 0, meaning that no room is
// taken.
float Canvas_Play::HudBottomPixels() const {
  if (!IsShow()) return 0;
  const engine::GameObject* panel = Panel_Single && Panel_Single->gameObject()->activeInHierarchy() ? Panel_Single->gameObject()
                                                                                                     : nullptr;
  const engine::GameObject* hud = panel ? panel->FindChild("HudBack") : nullptr;
  const auto* rect = hud ? hud->GetComponent<engine::RectTransform>() : nullptr;
  if (!rect) return 0;
  const engine::Rect r = rect->ScreenRect();
  return r.y + r.h;
}

void Canvas_Play::OnOption() {
  Canvas_Option_Play* options = Canvas_Option_Play::inst();
  if (options && !options->IsShow()) options->Show();
}

void Canvas_Play::OnApple() {
  const std::string caption = Screens::FormatText("+{0} Apple !", {std::to_string(PlayerInfo::_appleReward)});
  auto watch = [] {
    if (!Game().watchVideo) return;
    Game().watchVideo(
        [] {
          // This runs when the video hook calls back, which may be much later, so the player and
          // the window are looked up again and either may be gone.
          PlayerInfo* p = Player();
          if (!p) return;
          // Saturating addition stops at the type's largest value, where a plain sum would
          // overflow.
          p->_apple = QOR::SaturatingAdd(p->_apple, PlayerInfo::_appleReward);
          p->_AppleSave();
          if (Canvas_Play::inst()) Canvas_Play::inst()->RefreshAppleText();
        },
        nullptr);
  };
  Canvas_ConfirmWindow_Simple_Small::GetNewWindow({.caption = caption,
                                                   .message = Screens::Text("Txid_QuestionRewardApple"),
                                                   .a = {Screens::Text("Txid_Good"), watch},
                                                   .b = {.label = Screens::Text("Txid_NoThanks")},
                                                   .timeScale = 1});
}

void Canvas_Play::OnWordReview() {
  if (const StageResult* round = Game().round) Screens::ShowRoundWords(round->_testWord, Screens::Text("Txid_WordReviewTitle"));
}

// The apples are taken only after the board has given the hint, so a refused hint costs nothing.
// The first test also keeps the count from going below zero: at a price of 3, a player with 2
// apples is turned away before the board is asked.
void Canvas_Play::OnHint() {
  PlayerInfo* p = Player();
  if (!p || p->_apple < PlayerInfo::_appleHint) return;
  Molbane* board = Molbane::inst();
  if (!board || !board->Hint()) return;
  p->_apple -= PlayerInfo::_appleHint;
  p->_AppleSave();
  RefreshAppleText();
}

// The clock is written once a second of game time (the first value at once). In the last
// kTickSeconds each newly written second also ticks, softly.
engine::Routine Canvas_Play::RemainTimeRoutine(engine::Text* label) {
  // No positive second equals -1, so a round first seen with 8 s left ticks at once.
  int shownSeconds = -1;
  while (true) {
    if (label && IsPractice(Game().round)) {
      label->text = "\u221E " + Screens::Text("Txid_LearnOpt_Practice");  // no countdown, no ticks
    } else if (label && Game().round) {
      const float remain = Game().round->remainTime();
      label->text = Screens::MinutesSeconds(remain);
      // The cast drops the fraction: 10.9 becomes 10 and ticks, 0.9 becomes 0 and is silent, so
      // ticks are heard from 10 down to 1. Comparing with shownSeconds keeps a second from ticking
      // twice when two passes fall within it.
      const int seconds = static_cast<int>(remain);
      if (seconds != shownSeconds && seconds > 0 && seconds <= kTickSeconds && SM::inst())
        SM::inst()->PlaySfxQuiet(SM::inst()->S_TimeTick, 0.35f);
      shownSeconds = seconds;
    }
    co_await engine::WaitForSeconds(1);
  }
}

// In the last kUrgentSeconds the clock is red and beats with the round's seconds: a short
// swell of the label each time a whole second passes, and a red ring on its pill.
engine::Routine Canvas_Play::UrgencyRoutine(engine::Text* label) {
  engine::Image* pill = nullptr;
  if (label && label->gameObject()->parent())
    if (engine::GameObject* bg = label->gameObject()->parent()->FindChild("Bg")) pill = bg->GetComponent<engine::Image>();
  while (true) {
    if (label) {
      // With no round the time counts as 31 s, just over the limit, so the clock stays calm and at
      // its normal size.
      const float remain = Game().round ? Game().round->remainTime() : kUrgentSeconds + 1;
      const bool urgent = remain <= kUrgentSeconds;
      label->color = urgent ? kUrgentColor : calmTimeColor_;
      if (pill) pill->outlineColor = urgent ? kUrgentColor : calmTimeRing_;
      // Seconds since the clock last passed a whole second: up in 0.1 s, back in 0.23 s.
      const float since = std::ceil(remain) - remain;
      // The swell k runs from 0 to 1 and back. With 11.95 s left, since is 0.05, k is 0.5 and the
      // scale 1.09; at 11.9 s it peaks at 1.18, and from 11.67 s it is 1 again until the next
      // whole second. A calm clock or one at zero gets k = 0, which also undoes an earlier swell.
      const float k = !urgent || remain <= 0 ? 0 : since < 0.1f ? since / 0.1f : std::max(0.0f, 1 - (since - 0.1f) / 0.23f);
      const float scale = 1 + (kBeatScale - 1) * k;
      label->gameObject()->transform.localScale = {scale, scale, 1};
    }
    co_await engine::WaitForNextFrame();
  }
}

// ---- Canvas_Option_Play --------------------------------------------------------------------

void Canvas_Option_Play::Describe(engine::TypeInfo<Canvas_Option_Play>& t) {
  t.Ref("Button_Close", &Canvas_Option_Play::Button_Close)
      .Ref("Slider_Bgm", &Canvas_Option_Play::Slider_Bgm)
      .Ref("Text_BgmMsg", &Canvas_Option_Play::Text_BgmMsg)
      .Ref("Slider_Sfx", &Canvas_Option_Play::Slider_Sfx)
      .Ref("Text_SfxMsg", &Canvas_Option_Play::Text_SfxMsg)
      .Ref("Button_Home", &Canvas_Option_Play::Button_Home)
      .Ref("Button_Resume", &Canvas_Option_Play::Button_Resume)
      .Ref("Button_Save", &Canvas_Option_Play::Button_Save)
      .Ref("ca", &Canvas_Option_Play::ca);
}

void Canvas_Option_Play::Awake() {
  CanvasWindow::Awake();
  if (!IsFirst) return;
  if (Slider_Bgm) Slider_Bgm->onValueChanged.AddListener([this](float v) { OnSliderBgmValueChanged(v); });
  if (Slider_Sfx) Slider_Sfx->onValueChanged.AddListener([this](float v) { OnSliderSfxValueChanged(v); });
  if (Button_Close) Button_Close->OnPointClick = [this] { OnClose(); };
  if (Button_Home) Button_Home->OnPointClick = [this] { OnHome(); };
  if (Button_Resume) Button_Resume->OnPointClick = [this] { OnResume(); };
  if (Button_Save) Button_Save->OnPointClick = [this] { OnSave(); };
}

void Canvas_Option_Play::Show() {
  // Opening twice would save the 0 set below as the scale to return to, and the round would not
  // start again on closing.
  if (IsShow()) return;
  QOR::QorEscControl::_Add(CloseAction());
  CanvasWindow::Show();
  if (SM::inst()) SM::inst()->PlaySfx(SM::inst()->ac_SuccessWindowPresentOpen);
  if (ca) {
    m_Input_Set(false, 0);
    ca->Open(E_UICanvasOpenAnimationType::Basic, [this] { m_Input_Set(true, 0); });
  }
  savedTimeScale = engine::Time::timeScale();
  engine::Time::SetTimeScale(0);
  paused_ = true;
  // The stored volumes are shown through the slider handlers, which also apply them to the sound.
  if (const PlayerInfo* p = Player()) {
    OnSliderBgmValueChanged(p->_volume_Bgm);
    OnSliderSfxValueChanged(p->_volume_Sfx);
  }
  SetActive(Button_Home, true);
  SetActive(Button_Save, true);
  SetActive(Button_Resume, true);
}

// Also covers a window hidden without OnClose: it still leaves the back key and returns the clock.
// Once paused_ is cleared, further calls do not touch the time scale.
void Canvas_Option_Play::Hide() {
  CanvasWindow::Hide();
  QOR::QorEscControl::_Remove(CloseAction());
  if (!paused_) return;
  paused_ = false;
  engine::Time::SetTimeScale(savedTimeScale);
}

// The round waits until the closing animation is over, since only Hide, called from its callback,
// restarts the clock. Without an animation that happens at once.
void Canvas_Option_Play::OnClose() {
  if (!IsShow()) return;
  QOR::QorEscControl::_Remove(CloseAction());
  if (!ca) return Hide();
  m_Input_Set(false, 0);
  ca->Close(E_UICanvasOpenAnimationType::Basic, [this] { Hide(); });
}

void Canvas_Option_Play::OnResume() { OnClose(); }

void Canvas_Option_Play::OnSave() {
  Screens::CenterMessage(Screens::Text("Txid_SaveData"), 2);
  if (Game().save) Game().save();
}

void Canvas_Option_Play::OnHome() {
  // Hidden without the animation, so the saved time scale is back in force before the lobby is
  // entered.
  Hide();
  const GameServices& game = Game();
  if (!game.player) return;
  // A started online match only adds a line to the log; the way to the lobby goes on as usual.
  if (game.HasState(QOR::PvpStarted)) engine::Log::Info("Canvas_Option_Play: no online match service to leave");
  if (game.player->scoreLeaderBoardDirty) game.player->SetScoreBestDirty(false);
  if (game.enterLobby) game.enterLobby(true, nullptr, true);
}

// Serves the slider and Show alike. The slider is written without notifying, as a normal write
// would raise onValueChanged and lead back here.
void Canvas_Option_Play::OnSliderBgmValueChanged(float v) {
  if (PlayerInfo* p = Player()) p->_volume_Bgm = v;
  if (SM::inst()) SM::inst()->SetBgmVolume(v);
  if (Text_BgmMsg) Text_BgmMsg->text = "BGM ( " + Screens::Percent(v) + "  )";
  if (Slider_Bgm) Slider_Bgm->SetValueWithoutNotify(v);
}

void Canvas_Option_Play::OnSliderSfxValueChanged(float v) {
  if (PlayerInfo* p = Player()) p->_volume_Sfx = v;
  if (SM::inst()) SM::inst()->SetSfxVolume(v);
  if (Text_SfxMsg) Text_SfxMsg->text = "SFX ( " + Screens::Percent(v) + " ) ";
  if (Slider_Sfx) Slider_Sfx->SetValueWithoutNotify(v);
}
