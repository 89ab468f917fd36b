/*
 * Runs the heads-up layer of a hundred-word round by copying values from the shared player and
 * round objects into labels. Awake wires the buttons; Show then writes the current values and
 * starts two routines, one polling the elapsed time and one waiting for a flag that asks for a
 * score pulse. Score and hit-count changes are pushed in through the public update methods, while
 * a search spends an item and then calls the board. Player, round, board and widgets are tested
 * before use, so a missing one skips its step.
 */
#include "screens/canvas_play100.h"

#include <algorithm>

#include "board/molbane.h"
#include "core/game_services.h"
#include "core/sm.h"
#include "engine/world.h"
#include "progress/player_info.h"
#include "progress/stage_result.h"
#include "screens/canvas_help.h"
#include "screens/canvas_play.h"
#include "screens/screen_common.h"
#include "screens/screen_format.h"

using QOR::PlayerInfo;

namespace {
constexpr float kCountPulse = 0.25f;  // hit-count pulse: from 1.5 x down to rest in this time
constexpr float kCountScale = 1.5f;
}  // namespace

void Canvas_Play100::Describe(engine::TypeInfo<Canvas_Play100>& t) {
  t.Ref("Button_Option", &Canvas_Play100::Button_Option)
      .Ref("Button_Help", &Canvas_Play100::Button_Help)
      .Ref("Button_WordReview", &Canvas_Play100::Button_WordReview)
      .Ref("Button_Search", &Canvas_Play100::Button_Search)
      .Ref("Text_SearchCount", &Canvas_Play100::Text_SearchCount)
      .Ref("Text_Count", &Canvas_Play100::Text_Count)
      .Ref("Image_ScoreStar", &Canvas_Play100::Image_ScoreStar)
      .Ref("Text_Score", &Canvas_Play100::Text_Score)
      .Ref("Text_PassTime", &Canvas_Play100::Text_PassTime)
      .Ref("Text_Stage", &Canvas_Play100::Text_Stage)
      .Ref("Button_Ad", &Canvas_Play100::Button_Ad)
      .Ref("HudBack", &Canvas_Play100::HudBack);
}

// A stock of 120 reads "99" and a negative one reads "0"; only the text is limited, not the stock
// itself.
std::string Canvas_Play100::SearchCountText(int stock) { return std::to_string(std::clamp(stock, 0, kMaxShownSearch)); }

void Canvas_Play100::Awake() {
  CanvasWindow::Awake();
  if (!IsFirst) return;
  if (Button_Option) Button_Option->OnPointClick += [this] { OnOption(); };
  if (Button_Help) Button_Help->OnPointClick = [] {
    if (Canvas_Help* help = Canvas_Help::inst()) help->Show();
  };
  if (Button_WordReview) Button_WordReview->OnPointClick = [this] { OnWordReview(); };
  if (Button_Search) Button_Search->OnPointClick = [this] { OnSearch(); };
  if (Button_Ad) Button_Ad->OnPointClick = [] {};
}

// The count pulse restores the scale only in its last step, so one cut off midway would otherwise
// leave its label enlarged.
void Canvas_Play100::OnDisable() {
  for (engine::Text* label : {Text_Score, Text_Count})
    if (label) label->gameObject()->transform.localScale = {1, 1, 1};
}

void Canvas_Play100::Show() {
  CanvasWindow::Show();
  m_Input_Set(true, 0.5f);
  Screens::SetActive(Button_WordReview, false);
  // Cleared before the pulse routine starts, so a request left from an earlier showing causes no
  // pulse.
  bCurScoreDirty = false;
  if (const PlayerInfo* p = Game().player) UpdateScoreCur(p->ScoreCur(), false, false);
  UpdateSearchItemCount();
  HitCountUpdate();
  StartCoroutine(Screens::ScorePulse(&bCurScoreDirty, &Text_Score));
  StartCoroutine(PassTimeRoutine());
}

void Canvas_Play100::UpdateScoreCur(int score, bool bWithSound, bool bWithAnimation) {
  if (bWithSound && SM::inst()) SM::inst()->PlaySfxRandomPitch(SM::inst()->S_PointObtain);
  lastUpdateScore = score;
  if (Text_Score) Text_Score->text = std::to_string(score);
  // Only raises the flag; the routine started in Show holds its address and does the scaling.
  if (bWithAnimation) bCurScoreDirty = true;
}

void Canvas_Play100::HitCountUpdate() {
  if (Text_Count && Game().round) Text_Count->text = std::to_string(Game().round->_hitCount);
  // The text is already written, so a hidden screen keeps the right count and merely skips the
  // pulse.
  if (!IsShow() || !gameObject()->activeInHierarchy()) return;
  // Without this stop, two quick hits would leave two routines writing the same label's scale.
  countPulse_.Stop();
  countPulse_ = StartCoroutine(CountPulseRoutine());
}

void Canvas_Play100::OnOption() {
  Canvas_Option_Play* options = Canvas_Option_Play::inst();
  if (options && !options->IsShow()) options->Show();
}

void Canvas_Play100::OnWordReview() {
  if (const StageResult* round = Game().round) Screens::ShowRoundWords(round->_testWord, Screens::Text("Txid_WordReviewTitle"));
}

void Canvas_Play100::SetStageText(const std::string& text) {
  if (Text_Stage) Text_Stage->text = text;
}

float Canvas_Play100::HudBottomPixels() const {
  if (!IsShow() || !HudBack) return 0;
  const engine::Rect r = HudBack->ScreenRect();
  // Rows count downwards from the top: a bar at y 20 with height 100 gives 120.
  return r.y + r.h;
}

// One item marks one connectable pair; with an empty stock nothing happens.
void Canvas_Play100::OnSearch() {
  PlayerInfo* p = Game().player;
  // The charge comes first, so a refused one leaves the board, the round's search counter and the
  // label untouched.
  if (!p || !p->m_Item_Search_Conume(1)) return;
  if (Molbane* board = Molbane::inst()) board->FindOnepairAndChangeColor();
  if (StageResult* round = Game().round) ++round->_searchUsed;
  UpdateSearchItemCount();
}

void Canvas_Play100::UpdateSearchItemCount() {
  if (Text_SearchCount && Game().player) Text_SearchCount->text = SearchCountText(Game().player->m_Item_Search);
}

// Written once a second of game time, the first value at once.
engine::Routine Canvas_Play100::PassTimeRoutine() {
  // The loop has no end of its own and looks the round up on every pass, so a replaced round is
  // picked up within a second.
  while (true) {
    if (Text_PassTime && Game().round) Text_PassTime->text = Screens::MinutesSeconds(Game().round->passTime());
    co_await engine::WaitForSeconds(1);
  }
}

engine::Routine Canvas_Play100::CountPulseRoutine() {
  float elapsed = 0;
  while (elapsed < kCountPulse) {
    elapsed += engine::Time::deltaTime();
    const float k = std::min(1.0f, elapsed / kCountPulse);
    // Linear from 1.5 to 1: halfway, at 0.125 s, k is 0.5 and the scale 1.25. The cap on k keeps a
    // long frame from shrinking the label below rest size.
    const float s = kCountScale + (1 - kCountScale) * k;
    if (Text_Count) Text_Count->gameObject()->transform.localScale = {s, s, 1};
    co_await engine::WaitForNextFrame();
  }
  if (Text_Count) Text_Count->gameObject()->transform.localScale = {1, 1, 1};
}
