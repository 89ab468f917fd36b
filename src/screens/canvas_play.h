// The play screen: the heads-up layer around the word board during a round — score,
// remaining time, the level's number, word and meaning, apples — and four actions: a hint for
// 25 apples, 100 free apples for a reward video, the round's word list and the in-play
// options. Canvas_Option_Play is that options window: music and effect volume, save, resume
// and home; it holds the game time scale at 0 while open and puts back the scale it found on
// every way out.
#pragma once
#include <cstdint>

#include "engine/registry.h"
#include "engine/routine.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "progress/player_info.h"
#include "ui/canvas_window.h"
#include "ui/qor_custom_button.h"

class UI_QorCustomAnimation;
class StageResult;

class Canvas_Play : public QOR::CanvasWindow<Canvas_Play> {
 public:
  // ---- the round time the learner chose
  static constexpr int32_t kRoundSeconds = 188;  // a round's time with the option at Normal
  // The allowed time of an untimed practice round: it never runs out, and the clock shows
  // "∞" and the practice label instead of a countdown. Such a round pays no apples and does
  // not raise the level.
  static constexpr int32_t kUntimedAllowTime = INT32_MAX;
  // The allowed seconds of a round for the round-time option: 188, 282, 376, or untimed.
  static int32_t AllowTimeFor(QOR::PlayerInfo::E_RoundTime kind);
  static bool IsPractice(const StageResult* round);  // an untimed practice round

  // ---- widgets (bound by name)
  engine::RectTransform* Panel_Single = nullptr;   // shown in single play
  engine::RectTransform* Panel_Multi = nullptr;    // shown in a one-to-one match
  engine::Text* Text_MultiRemainTime = nullptr;
  engine::Text *Text_LeftName = nullptr, *Text_LeftPointWinLose = nullptr, *Text_LeftCount = nullptr;
  engine::Text *Text_RightName = nullptr, *Text_RightPointWinLose = nullptr, *Text_RightCount = nullptr;
  QOR::QorCustomButton* Button_Option = nullptr;
  QOR::QorCustomButton* Button_Help = nullptr;     // no action here
  QOR::QorCustomButton* Button_Apple = nullptr;
  engine::Text* Text_Apple = nullptr;
  QOR::QorCustomButton* Button_WordReview = nullptr;
  QOR::QorCustomButton* Button_Hint = nullptr;
  QOR::QorCustomButton* Button_Search = nullptr;   // no action here
  engine::Text* Text_SearchCount = nullptr;        // not written here
  engine::Text* Text_Level_Num = nullptr;
  engine::Text* Text_Level_Word = nullptr;
  engine::Text* Text_Level_Mean = nullptr;         // Korean devices only
  engine::Image* Image_ScoreStar = nullptr;        // where the board's stars fly to
  engine::Text* Text_Score = nullptr;
  engine::Text* Text_RemainTime = nullptr;
  QOR::QorCustomButton* Button_Ad = nullptr;       // no action

  bool bCurScoreDirty = false;   // asks the score label for one pulse
  int lastUpdateScore = 0;       // the score last written to Text_Score

  void Awake() override;
  void OnDisable() override;     // the score and clock labels back at rest size

  // Shows the screen: score, level, apples, and the remaining-time and score-pulse routines.
  void Show() override;
  void _SetToSingle();           // single panel on, match panel off
  void _SetToMulti();            // the reverse (no caller in this game)
  void SetToSingle() { _SetToSingle(); }
  // Writes `score` ("1234", no separators); with sound the point clip plays, with animation
  // the label pulses.
  void UpdateScoreCur(int score, bool bWithSound, bool bWithAnimation);
  // The level's number and English word in the level's rainbow colour; its Korean meaning on
  // Korean devices (the meaning label is switched off for every other language).
  void LevelText(int level);
  void RefreshAppleText();       // Text_Apple <- the apple count
  // The lowest window pixel row the heads-up bar covers (0 when the screen is not shown): the
  // board is fitted below it.
  float HudBottomPixels() const;

  void OnOption();               // opens the in-play options unless they are open
  void OnApple();                // offers 100 apples for a reward video
  void OnWordReview();           // the round's word list
  void OnHint();                 // 25 apples for a hint, charged only when the board gives one

  static void Describe(engine::TypeInfo<Canvas_Play>& t);

 private:
  engine::Routine RemainTimeRoutine(engine::Text* label);
  engine::Routine UrgencyRoutine(engine::Text* label);   // the last 30 s: red, beating
  engine::RoutineHandle remainTime_, urgency_, scorePulse_;
  engine::Color calmTimeColor_{1, 1, 1, 1};  // the clock's colour before its last 30 s
  engine::Color calmTimeRing_{0, 0, 0, 0};   // and its pill's ring
};

class Canvas_Option_Play : public QOR::CanvasWindow<Canvas_Option_Play> {
 public:
  QOR::QorCustomButton* Button_Close = nullptr;
  engine::Slider* Slider_Bgm = nullptr;
  engine::Text* Text_BgmMsg = nullptr;
  engine::Slider* Slider_Sfx = nullptr;
  engine::Text* Text_SfxMsg = nullptr;
  QOR::QorCustomButton* Button_Home = nullptr;
  QOR::QorCustomButton* Button_Resume = nullptr;
  QOR::QorCustomButton* Button_Save = nullptr;
  UI_QorCustomAnimation* ca = nullptr;   // open/close animation; may be absent
  float savedTimeScale = 1;              // the time scale in force when the window opened

  void Awake() override;
  // Pushes OnClose on the back-key stack, shows, pauses the round and shows the volumes.
  void Show() override;
  // Hides and, when the window paused the round, puts the saved time scale back (so a
  // window hidden by HideAll never leaves the game paused).
  void Hide() override;
  void OnClose();                        // also the back key and Button_Close
  void OnResume();                       // the same as closing
  void OnSave();                         // "Txid_SaveData" and the whole record saved
  void OnHome();                         // closes at once and goes to the lobby
  void OnSliderBgmValueChanged(float v);
  void OnSliderSfxValueChanged(float v);

  static void Describe(engine::TypeInfo<Canvas_Option_Play>& t);

 private:
  QOR::Action CloseAction() { return QOR::Action::Bind(this, &Canvas_Option_Play::OnClose); }
  bool paused_ = false;   // this window set the time scale to 0 and has not put it back
};
