// The hundred-word stages on the real main scene: the stage round's heads-up labels (search
// stock capped at 99, elapsed time counting up, hit count), the stage select's progress and
// locks, a cleared stage stored with its grade and opening the next, records without stage
// fields still loading, and a stage row that cannot be dealt refused while the rest works.
#include <string>

#include "board/molbane.h"
#include "core/game_services.h"
#include "data/sheets.h"
#include "engine/log.h"
#include "game/stage_game_link.h"
#include "screens/canvas_lobby.h"
#include "screens/canvas_play100.h"
#include "screens/canvas_stage_select.h"
#include "screens/main_scene_fixture.h"
#include "screens/screen_format.h"

namespace {

StageInfo Row(const char* id, int rows, int cols, int pairs, int clearTime = 100) {
  StageInfo s;
  s.id = id;
  s.name = id;
  s.m_RowCount = rows;
  s.m_ColCount = cols;
  s.m_IconCount = pairs;
  s.m_ClearTime = clearTime;
  s.m_StartSearchItemCount = 1;
  return s;
}

class StageScreens : public MainSceneTest {
 protected:
  // A stage round up to the frame in which its board takes touches.
  bool StartStage(int n) {
    gm->EnterStageMode(n);
    return RunUntil([this] { return gm->CurrentFlow() == QOR::GameFlow::Round; });
  }
  Canvas_Play100* Hud() { return Canvas_Play100::inst(); }
};

}  // namespace

TEST(StageRules, LabelsAndGrades) {
  // The search stock label.
  EXPECT_EQ(Canvas_Play100::SearchCountText(150), "99");
  EXPECT_EQ(Canvas_Play100::SearchCountText(99), "99");
  EXPECT_EQ(Canvas_Play100::SearchCountText(7), "7");
  EXPECT_EQ(Canvas_Play100::SearchCountText(0), "0");
  // The elapsed time, cut to whole seconds.
  EXPECT_EQ(Screens::MinutesSeconds(61.7f), "01:01");
  EXPECT_EQ(Screens::MinutesSeconds(0.9f), "00:00");
  // Progress: cleared, all, share as a whole percent.
  EXPECT_EQ(Canvas_StageSelect::ProgressText(3, 100), "3 / 100 ( 3% )");
  EXPECT_EQ(Canvas_StageSelect::ProgressText(0, 100), "0 / 100 ( 0% )");
  EXPECT_EQ(Canvas_StageSelect::ProgressText(100, 100), "100 / 100 ( 100% )");
  EXPECT_EQ(Canvas_StageSelect::ProgressText(0, 0), "0 / 0 ( 0% )");
  // Grades from the time taken of the clear time, one less after a search (at least 1).
  struct Case {
    float seconds;
    int clearTime, searches, grade;
  };
  const Case cases[] = {{10, 100, 0, 3}, {50, 100, 0, 3}, {50.5f, 100, 0, 2}, {75, 100, 0, 2}, {76, 100, 0, 1},
                        {100, 100, 0, 1}, {100.1f, 100, 0, 0}, {10, 100, 2, 2}, {90, 100, 1, 1}, {5, 0, 0, 0}};
  for (const Case& c : cases)
    EXPECT_EQ(StageGrade(c.seconds, c.clearTime, c.searches), c.grade) << c.seconds << " of " << c.clearTime;
}

TEST(StageRules, RowsThatCannotBeDealtAreNamed) {
  struct Case {
    StageInfo row;
    const char* problem;  // "" : fine
  };
  const Case cases[] = {{Row("ok", 4, 4, 4), ""},         {Row("full", 2, 2, 2), ""},
                        {Row("zero", 0, 4, 2), "below 2"}, {Row("zeroCol", 4, 0, 2), "below 2"},
                        {Row("odd", 3, 3, 2), "odd"},      {Row("crowded", 4, 4, 9), "more pairs"},
                        {Row("none", 4, 4, 0), "no word pairs"}, {Row("huge", 400, 4, 2), "above"},
                        {Row("timeless", 4, 4, 2, 0), "no clear time"}};
  for (const Case& c : cases) {
    const std::string problem = c.row.SizeProblem();
    if (*c.problem == 0) EXPECT_EQ(problem, "") << c.row.id;
    else EXPECT_NE(problem.find(c.problem), std::string::npos) << c.row.id << ": " << problem;
    if (*c.problem) EXPECT_NE(problem.find(c.row.id), std::string::npos) << problem;
  }
}

TEST(StageRules, StageWordsComeFromTheStagesBand) {
  StageInfo s = Row("s", 4, 4, 12);
  s.m_LevelIndex = 3;
  const std::vector<int32_t> words = StageWords(s, 10000);
  ASSERT_EQ(words.size(), 12u);
  for (int32_t w : words) EXPECT_TRUE(w >= 300 && w < 400) << w;
  std::vector<int32_t> sorted = words;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(std::unique(sorted.begin(), sorted.end()), sorted.end());
  EXPECT_EQ(StageWords(s, 305).size(), 5u);  // the band is cut at the dictionary's end
}

TEST_F(StageScreens, HeadsUpShowsStockUpTo99TheElapsedTimeAndTheHits) {
  gm->playerInfo.m_Item_Search = 150;
  ASSERT_TRUE(StartStage(1));
  ASSERT_TRUE(Hud()->IsShow());
  EXPECT_EQ(Hud()->Text_SearchCount->text, "99");
  EXPECT_FALSE(Hud()->Button_WordReview->gameObject()->activeSelf());
  ASSERT_TRUE(Hud()->Button_Search->OnPointClick);
  Hud()->Button_Search->OnPointClick();
  EXPECT_EQ(gm->playerInfo.m_Item_Search, 149);
  EXPECT_EQ(Hud()->Text_SearchCount->text, "99");
  EXPECT_EQ(gm->sr->_searchUsed, 1);

  // The stage's sheet row: its board size and pairs.
  const StageInfo& row = GM::sheetStage->arr[0];
  Molbane* board = Molbane::inst();
  EXPECT_EQ(board->rowCountContent, row.m_RowCount);
  EXPECT_EQ(board->colCountContent, row.m_ColCount);
  EXPECT_EQ(static_cast<int>(board->usedItemCoords.size()), 2 * row.m_IconCount);

  ASSERT_TRUE(RunUntil([this] { return gm->sr->passTime() >= 61.7f; }, 70));
  EXPECT_EQ(Hud()->Text_PassTime->text, "01:01");

  // One pair removed: the hit count follows.
  gm->sr->_delCount = 1;
  Run(0.1f);
  EXPECT_EQ(gm->sr->_hitCount, 1);
  EXPECT_EQ(Hud()->Text_Count->text, "1");
}

TEST_F(StageScreens, ProgressLocksAndGradesOnTheStageSelect) {
  for (int n = 1; n <= 3; ++n) gm->playerInfo.m_Stage_Clear(n, 4 - n);
  ASSERT_TRUE(Canvas_Lobby::inst()->Button_Stage);
  Canvas_Lobby::inst()->Button_Stage->OnPointClick();
  Canvas_StageSelect* select = Canvas_StageSelect::inst();
  ASSERT_TRUE(select->IsShow());
  EXPECT_FALSE(Canvas_Lobby::inst()->IsShow());
  EXPECT_EQ(select->Text_Progress->text, "3 / 100 ( 3% )");
  EXPECT_FLOAT_EQ(select->Image_Progress->fillAmount, 0.03f);
  ASSERT_EQ(select->ItemButtons.size(), 100u);
  auto* b1 = select->ItemButtons[0];
  EXPECT_EQ(b1->Text_Grade->text, Canvas_StageSelect::GradeText(3));
  EXPECT_FALSE(b1->Image_Icon->gameObject()->activeSelf());
  EXPECT_EQ(select->ItemButtons[2]->Text_Grade->text, Canvas_StageSelect::GradeText(1));
  EXPECT_FALSE(select->ItemButtons[3]->locked);  // the one after the last cleared
  EXPECT_TRUE(select->ItemButtons[4]->locked);
  EXPECT_TRUE(select->ItemButtons[4]->Image_Icon->gameObject()->activeSelf());

  // A locked stage does not start; the back key returns to the lobby.
  select->ItemButtons[4]->OnPointClick();
  Run(0.2f);
  EXPECT_EQ(gm->CurrentFlow(), QOR::GameFlow::Lobby);
  Run(0.6f);
  BackKey();
  EXPECT_FALSE(select->IsShow());
  EXPECT_TRUE(Canvas_Lobby::inst()->IsShow());
}

TEST_F(StageScreens, AClearedStageIsStoredWithItsGradeAndOpensTheNext) {
  ASSERT_FALSE(Canvas_StageSelect::IsUnlocked(2));
  ASSERT_TRUE(StartStage(1));
  Molbane::inst()->usedItemCoords.clear();  // every pair removed, at once
  ASSERT_TRUE(RunUntil([this] { return !gm->playerInfo.m_Stage_ClearInfo.empty(); }));
  EXPECT_EQ(gm->playerInfo.m_Stage_ClearInfo[0].m_LevelNumber, 1);
  EXPECT_EQ(gm->playerInfo.m_Stage_ClearInfo[0].m_ClearGrade, 3);
  EXPECT_TRUE(Canvas_StageSelect::IsUnlocked(2));
  // Stored at once, and read back.
  QOR::PlayerInfo stored;
  ASSERT_TRUE(stored.FromJsonText(engine::Prefs::GetString(QOR::PlayerInfo::saveKey)));
  ASSERT_EQ(stored.m_Stage_ClearInfo.size(), 1u);
  EXPECT_EQ(stored.m_Stage_ClearInfo[0].m_ClearGrade, 3);
  // The result window leads back to the stage select.
  ASSERT_TRUE(RunUntil([] { return engine::World::Current().Find("Button_B") != nullptr; }, 3));
  Run(0.6f);
  BackKey();
  ASSERT_TRUE(RunUntil([] { return Canvas_StageSelect::inst()->IsShow(); }, 5));
  EXPECT_EQ(Canvas_StageSelect::inst()->Text_Progress->text, "1 / 100 ( 1% )");

  // A record written before stages were stored still loads, with no stage cleared.
  QOR::PlayerInfo old;
  ASSERT_TRUE(old.FromJsonText(R"({"_wordLevel": 300, "_apple": 7})"));
  EXPECT_TRUE(old.m_Stage_ClearInfo.empty());
  EXPECT_EQ(old._wordLevel, 300);
}

TEST_F(StageScreens, ARowThatCannotBeDealtIsRefusedAndTheOthersPlay) {
  SheetStageInfo sheet;
  sheet.arr = {Row("Broken", 0, 4, 2), Row("Crowded", 4, 4, 40), Row("Fine", 2, 4, 3)};
  const SheetStageInfo* shipped = GM::sheetStage;
  GM::sheetStage = &sheet;
  Game().stages = &sheet;
  {
    engine::LogCapture log;
    gm->EnterStageMode(1);
    gm->EnterStageMode(2);
    Run(1);
    EXPECT_EQ(gm->CurrentFlow(), QOR::GameFlow::Lobby);
    EXPECT_TRUE(log.Contains("Broken")) << log.Text();
    EXPECT_TRUE(log.Contains("more pairs")) << log.Text();
  }
  EXPECT_TRUE(StartStage(3));
  EXPECT_EQ(Molbane::inst()->usedItemCoords.size(), 6u);
  GM::sheetStage = shipped;
  Game().stages = shipped;
}
