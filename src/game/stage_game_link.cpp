// The stage rounds of the hundred-word mode. A stage (a row of the stage sheet) deals
// `m_IconCount` words of its hundred-word band of the dictionary (row `m_LevelIndex` covers
// dictionary positions m_LevelIndex * 100 ... + 99) on a `m_RowCount` x `m_ColCount` board, with
// at least `m_StartSearchItemCount` search items in stock. The clock counts up; the board
// cleared within `m_ClearTime` seconds clears the stage with a grade (StageGrade), stored in
// the record, which opens the next stage; past the clear time the stage is lost. Either way a
// window tells the player and leads back to the stage select.
#include <algorithm>
#include <cstdio>
#include <memory>

#include "board/molbane.h"
#include "board/camera_controller.h"
#include "core/sm.h"
#include "data/sheets.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/speech.h"
#include "engine/ui/rect_transform.h"
#include "engine/world.h"
#include "game/gm.h"
#include "game/stage_game_link.h"
#include "screens/canvas_message_base.h"
#include "screens/canvas_play100.h"
#include "screens/canvas_stage_select.h"
#include "screens/screen_format.h"
#include "ui/canvas_fade.h"
#include "ui/canvas_root.h"
#include "ui/confirm_windows.h"
#include "ui/qor_esc_control.h"

using namespace QOR;

namespace {
constexpr int kBandSize = 100;  // words per stage band
const engine::Vec3 kCell(2, 1, 1);
}  // namespace

int StageGrade(float seconds, int clearTime, int searchesUsed) {
  if (clearTime <= 0 || seconds > static_cast<float>(clearTime)) return 0;
  const float share = seconds / static_cast<float>(clearTime);
  const int grade = share <= 0.5f ? 3 : share <= 0.75f ? 2 : 1;
  return std::max(1, grade - (searchesUsed > 0 ? 1 : 0));
}

std::vector<int32_t> StageWords(const StageInfo& stage, int dictionarySize) {
  std::vector<int32_t> band;
  const int64_t first = static_cast<int64_t>(std::max(0, stage.m_LevelIndex)) * kBandSize;
  for (int64_t p = first; p < first + kBandSize && p < dictionarySize; ++p) band.push_back(static_cast<int32_t>(p));
  // A partial draw of the band: each word once, in random order.
  const size_t wanted = std::min(band.size(), static_cast<size_t>(std::max(0, stage.m_IconCount)));
  for (size_t i = 0; i < wanted; ++i) {
    const size_t j = i + static_cast<size_t>(engine::Random::Range(0, static_cast<int>(band.size() - i)));
    std::swap(band[i], band[j]);
  }
  band.resize(wanted);
  return band;
}

void GM::EnterStageMode(int stageNumber) {
  const SheetStageInfo* sheet = sheetStage;
  const int count = sheet ? static_cast<int>(sheet->arr.size()) : 0;
  if (stageNumber < 1 || stageNumber > count) {
    engine::Log::Errorf("stage ", stageNumber, ": the stage sheet has ", count, " stages");
    return;
  }
  const StageInfo& stage = sheet->arr[static_cast<size_t>(stageNumber - 1)];
  std::string problem = stage.SizeProblem();
  if (problem.empty() && (!sheetMyDic || static_cast<int64_t>(std::max(0, stage.m_LevelIndex)) * kBandSize >=
                                             static_cast<int64_t>(sheetMyDic->arr.size())))
    problem = "stage " + stage.id + ": its word band lies past the end of the dictionary";
  if (!problem.empty()) {
    // The player is told; the stage select and every other stage keep working.
    engine::Log::Errorf(problem);
    if (launch.stageAutoplay) std::printf("stage %d refused: %s\n", stageNumber, problem.c_str());
    ShowCenter(Screens::FormatText(GetText("Txid_Ui_StageBroken"), {std::to_string(stageNumber)}), 3);
    return;
  }
  gmCurrnetCoroutine.Stop();
  gmCurrnetCoroutine = StartCoroutine(StageRoutine(stageNumber));
}

engine::Routine GM::StageRoutine(int stageNumber) {
  const StageInfo stage = sheetStage->arr[static_cast<size_t>(stageNumber - 1)];
  flow_ = GameFlow::EnteringRound;
  if (Canvas_Fade::inst()) co_await Canvas_Fade::inst()->MaskScreenOpen();
  QorEscControl::_Clear();
  state = StateClearToLobbyOrRun() | PlayModeRun;
  sr->ClearAndStart();
  sr->_testWord._wordsIndexs = StageWords(stage, static_cast<int>(sheetMyDic->arr.size()));
  {
    std::vector<std::string> words;
    for (int i = 0; i < sr->_testWord.totalwordCnt(); ++i) words.push_back(sr->_testWord._GetWordId(i));
    engine::Speech::Prepare(words, "en");
  }
  sr->_allowTime = stage.m_ClearTime;
  playerInfo.m_Item_Search = std::max(playerInfo.m_Item_Search, stage.m_StartSearchItemCount);
  if (SM* sm = SM::inst()) sm->PlayBgmRandom();
  Canvas_Root::HideAll.Invoke();
  if (Canvas_MessageBase::inst()) Canvas_MessageBase::inst()->Show();
  Canvas_Play100* hud = Canvas_Play100::inst();
  if (hud) {
    hud->Show();
    hud->SetStageText(Screens::FormatText("{0}  ·  {1}", {stage.name, Screens::MinutesSeconds(static_cast<float>(stage.m_ClearTime))}));
  }
  if (molbane) {
    const int32_t seed = engine::Random::Range(INT32_MIN, INT32_MAX);
    molbane->_GenerateBoard(stage.m_RowCount, stage.m_ColCount, kCell, 2 * sr->_testWord.totalwordCnt(), seed, sr->_testWord);
    if (auto centre = molbane->Get_ItemsCenterWorld(); centre && cc && cc->camMainHolder) {
      cc->freeArea = [] {
        const float width = static_cast<float>(engine::Screen::width()), height = static_cast<float>(engine::Screen::height());
        const float top = Canvas_Play100::inst() ? std::clamp(Canvas_Play100::inst()->HudBottomPixels(), 0.0f, height) : 0.0f;
        float bottom = height;  // above the banner
        if (engine::GameObject* banner = engine::World::Current().Find("Ads_HouseBanner"); banner && banner->activeInHierarchy())
          if (engine::GameObject* strip = banner->FindChild("Strip"))
            if (auto* rect = strip->GetComponent<engine::RectTransform>()) bottom = std::clamp(rect->ScreenRect().y, top, height);
        return engine::Rect{0, top, width, bottom - top};
      };
      cc->FitBoard(*centre, {stage.m_ColCount * kCell.x, stage.m_RowCount * kCell.y});
    }
  }
  sr->_startTime = engine::Time::time();
  learningLink.Open(*sr, sr->_startTime);
  co_await engine::WaitForSecondsRealtime(0.5f);
  if (Canvas_Fade::inst()) co_await Canvas_Fade::inst()->MaskScreenClose();
  flow_ = GameFlow::Round;
  engine::Log::Infof("stage ", stageNumber, ": ", stage.m_RowCount, " x ", stage.m_ColCount, ", ",
                     sr->_testWord.totalwordCnt(), " words, ", stage.m_ClearTime, " s");
  bool over = false;
  while ((state & PlayModeRun) != 0 && !over) {
    // The hit count is the pairs removed this round.
    if (sr->_hitCount != sr->_delCount) {
      sr->_hitCount = sr->_delCount;
      if (hud) hud->HitCountUpdate();
    }
    if (molbane && molbane->IsStageClear() && sr->_state == E_PlayResult::Continue) {
      sr->_state = E_PlayResult::Success;
      over = true;
    } else if (sr->passTime() > static_cast<float>(stage.m_ClearTime) && sr->_state == E_PlayResult::Continue) {
      sr->_state = E_PlayResult::Fail;
      over = true;
    }
    if (!over && BackKeyTakesEffect(true)) {
      if (Action top = QorEscControl::_LastPopup()) top();
      else if (hud) hud->OnOption();
    }
    if (!over) co_await engine::WaitForNextFrame();
  }
  if (!over) {  // left through the in-play options' home button
    flow_ = GameFlow::Between;
    co_return;
  }
  const float seconds = sr->passTime();
  // The stage's words go into the learner's history, in the write that keeps the stage's grade.
  learningLink.Close(playerInfo.m_WordHistory, sr->_state == E_PlayResult::Fail);
  std::string message;
  if (sr->_state == E_PlayResult::Success) {
    const int grade = StageGrade(seconds, stage.m_ClearTime, sr->_searchUsed);
    playerInfo.m_Stage_Clear(stageNumber, grade);
    SavePlayerData(playerInfo);
    message = Screens::FormatText(GetText("Txid_Ui_StageCleared"), {std::to_string(stageNumber), Screens::MinutesSeconds(seconds),
                                                                   Canvas_StageSelect::GradeText(grade)});
    if (SM* sm = SM::inst()) sm->PlaySfx(sm->ac_SuccessWindowPresentOpen);
  } else {
    SavePlayerData(playerInfo);
    message = Screens::FormatText(GetText("Txid_Ui_StageFailed"), {std::to_string(stageNumber)});
  }
  co_await engine::WaitForSeconds(0.5f);
  auto closed = std::make_shared<bool>(false);
  Canvas_ConfirmWindow_Simple* window = Canvas_ConfirmWindow_Simple::GetNewWindow(
      {.caption = GetText("Txid_Ui_HundredWords"), .message = message,
       .b = {.label = GetText("Txid_Ok"), .action = [closed] { *closed = true; }}, .timeScale = 1});
  engine::Weak<engine::GameObject> windowObj = window ? window->gameObject() : nullptr;
  // The window closes with its button or the back key; either way the stage select follows.
  while (!*closed && windowObj) {
    if (BackKeyTakesEffect(false))
      if (Action top = QorEscControl::_LastPopup()) top();
    co_await engine::WaitForNextFrame();
  }
  EnterLobby(true, [] {
    if (Canvas_StageSelect* select = Canvas_StageSelect::inst()) select->Show();
  }, false);
}
