// The learning options on the whole game: the options window's three entries (shown, switched,
// stored), the round time they give a round, untimed practice played to its end, listening
// tiles, and a paused round keeping its board out of sight.
#include <string>

#include "board/board_item_word.h"
#include "board/board_sight.h"
#include "engine/speech.h"
#include "integration/game_fixture.h"
#include "screens/canvas_new_study_word.h"
#include "screens/canvas_option.h"
#include "screens/screen_format.h"
#include "ui/confirm_windows.h"

namespace {

using RoundTime = QOR::PlayerInfo::E_RoundTime;

class LearningOptions : public GameFixture {
 protected:
  void TearDown() override {
    BoardItemWord::listeningTiles = false;  // a static: the next test's boards must not inherit it
    GameFixture::TearDown();
  }
  QOR::PlayerInfo& Player() { return gm->playerInfo; }
  bool BoardInSight() { return BoardSight::InSight(Board()); }
  // The tiles of the board now, word tiles or meaning tiles.
  std::vector<BoardItemWord*> Tiles(bool english) {
    std::vector<BoardItemWord*> tiles;
    for (engine::Vec3Int c : Board().usedItemCoords)
      if (BoardItemWord* t = Board().ItemAt(c); t && t->isEnglishWord == english) tiles.push_back(t);
    return tiles;
  }
};

TEST_F(LearningOptions, TheOptionsWindowShowsSwitchesAndStoresEachOption) {
  ASSERT_TRUE(PressWhenReady("Button_Option"));
  Canvas_Option& options = *Canvas_Option::inst();
  ASSERT_TRUE(RunUntil([&] { return options.IsShow(); }));
  const auto label = [&](const char* nameId, const std::string& valueId) {
    return Canvas_Option::OptionLabel(nameId, gm->GetText(valueId));
  };
  EXPECT_EQ(options.Text_ReviewByHistory->text, label("Txid_LearnOpt_Review", "Txid_LearnOpt_Off"));
  EXPECT_EQ(options.Text_ListeningTiles->text, label("Txid_LearnOpt_Listening", "Txid_LearnOpt_Off"));
  const std::string normal = Screens::FormatText(gm->GetText("Txid_LearnOpt_Seconds"), {"188"});
  EXPECT_EQ(options.Text_RoundTime->text, Canvas_Option::OptionLabel("Txid_LearnOpt_RoundTime", normal));

  ASSERT_TRUE(PressWhenReady("Button_ReviewByHistory"));
  ASSERT_TRUE(PressWhenReady("Button_ListeningTiles"));
  EXPECT_TRUE(Player().m_Learn_ReviewByHistory);
  EXPECT_TRUE(Player().m_Learn_ReviewOffered) << "chosen by hand: the first run's question is not due any more";
  EXPECT_TRUE(Player().m_Learn_ListeningTiles);
  EXPECT_EQ(options.Text_ListeningTiles->text, label("Txid_LearnOpt_Listening", "Txid_LearnOpt_On"));

  // The round time steps through its four values and comes round again; each shows its value.
  const struct {
    RoundTime kind;
    std::string value;
  } steps[] = {{RoundTime::OneAndHalf, Screens::FormatText(gm->GetText("Txid_LearnOpt_Seconds"), {"282"}) + " (\u00D71.5)"},
               {RoundTime::Double, Screens::FormatText(gm->GetText("Txid_LearnOpt_Seconds"), {"376"}) + " (\u00D72)"},
               {RoundTime::Untimed, gm->GetText("Txid_LearnOpt_Untimed")},
               {RoundTime::Normal, normal}};
  for (const auto& s : steps) {
    ASSERT_TRUE(PressWhenReady("Button_RoundTime"));
    EXPECT_EQ(Player().RoundTime(), s.kind);
    EXPECT_EQ(options.Text_RoundTime->text, Canvas_Option::OptionLabel("Txid_LearnOpt_RoundTime", s.value));
    ASSERT_TRUE(StoredRecord().has_value());
    EXPECT_EQ((*StoredRecord())["m_Learn_RoundTime"], static_cast<int>(s.kind)) << "saved at each change";
  }
  // A stored value out of range counts as the first and steps on from there.
  Player().m_Learn_RoundTime = 9;
  ASSERT_TRUE(PressWhenReady("Button_RoundTime"));
  EXPECT_EQ(Player().RoundTime(), RoundTime::OneAndHalf);

  // What was stored comes back at the next start.
  Reboot();
  EXPECT_TRUE(Player().m_Learn_ReviewByHistory);
  EXPECT_TRUE(Player().m_Learn_ListeningTiles);
  EXPECT_EQ(Player().RoundTime(), RoundTime::OneAndHalf);
}

TEST_F(LearningOptions, TheRoundTimeOptionSetsTheRoundsAllowedTime) {
  const struct {
    RoundTime kind;
    int32_t seconds;
    const char* clock;
  } cases[] = {{RoundTime::Normal, 188, "03:08"}, {RoundTime::OneAndHalf, 282, "04:42"}, {RoundTime::Double, 376, "06:16"}};
  for (const auto& c : cases) {
    Player().m_Learn_RoundTime = static_cast<int32_t>(c.kind);
    gm->EnterPlayMode(true, Player()._wordLevel);
    ASSERT_TRUE(RunUntil([this] { return gm->CurrentFlow() == QOR::GameFlow::Round; }));
    EXPECT_EQ(gm->sr->_allowTime, c.seconds);
    Step(0.3f);
    EXPECT_EQ(Canvas_Play::inst()->Text_RemainTime->text, c.clock) << c.seconds;
    // The time runs out as ever: the round is lost.
    gm->sr->_startTime -= static_cast<float>(c.seconds);
    ASSERT_TRUE(RunUntil([] { return Canvas_Fail::inst()->IsShow(); }, 2)) << c.seconds;
  }
}

TEST_F(LearningOptions, UntimedPracticeNeverRunsOutAndClearingItPaysNoApplesAndKeepsTheLevel) {
  Player().m_Learn_RoundTime = static_cast<int32_t>(RoundTime::Untimed);
  Player()._wordLevel = 40;
  const int32_t apples = Player()._apple;
  ASSERT_TRUE(StartRoundFromLobby());
  Step(0.2f);
  const std::string practiceClock = "\u221E " + gm->GetText("Txid_LearnOpt_Practice");
  EXPECT_EQ(Canvas_Play::inst()->Text_RemainTime->text, practiceClock);

  // Hours later the round still runs and the clock still shows no countdown.
  gm->sr->_startTime -= 10 * 3600.0f;
  Step(1.5f);
  EXPECT_EQ(gm->sr->_state, QOR::E_PlayResult::Continue);
  EXPECT_FALSE(Canvas_Fail::inst()->IsShow());
  EXPECT_EQ(Canvas_Play::inst()->Text_RemainTime->text, practiceClock);

  ASSERT_TRUE(ClearBoardByTouch());
  Canvas_Success* success = Canvas_Success::inst();
  ASSERT_TRUE(RunUntil([&] { return success->IsShow(); }, 3));
  EXPECT_EQ(Player()._wordLevel, 40);
  EXPECT_EQ(Player()._apple, apples);
  EXPECT_EQ(success->Text_TitleExplain->text, gm->GetText("Txid_LearnOpt_PracticeExplain"));
  EXPECT_EQ(success->Text_Title->text, "40 ( " + gm->GetText("Txid_LearnOpt_Practice") + " )");
  ASSERT_TRUE(StoredRecord().has_value());
  EXPECT_EQ((*StoredRecord())["_wordLevel"], 40);
  EXPECT_EQ((*StoredRecord())["_apple"], apples);
}

TEST_F(LearningOptions, ListeningTilesShowTheSpeakerAndSpeakTheWordOnlyFromTheWordTile) {
  Player().m_Learn_ListeningTiles = true;
  ASSERT_TRUE(StartRoundFromLobby());
  Frame();
  ASSERT_FALSE(Tiles(true).empty());
  for (BoardItemWord* t : Tiles(true)) {
    EXPECT_TRUE(t->Text_Disp->text.empty()) << t->word;
    EXPECT_TRUE(t->m_SpriteRendererSpeaker->enabled()) << t->word;
  }
  for (BoardItemWord* t : Tiles(false)) {
    EXPECT_NE(t->Text_Disp->text.find(t->mean), std::string::npos) << "meaning tiles are unchanged";
    EXPECT_FALSE(t->m_SpriteRendererSpeaker->enabled());
  }

  BoardItemWord* word = Tiles(true).front();
  BoardItemWord* meaning = nullptr;  // another word's meaning: the touches below remove nothing
  for (BoardItemWord* t : Tiles(false))
    if (t->seqNum != word->seqNum) meaning = t;
  ASSERT_NE(meaning, nullptr);
  engine::Speech::Speak("");
  Board().Touch(meaning);
  Frame();
  EXPECT_EQ(engine::Speech::LastSpoken(), "") << "the meaning tile does not give its word away";
  Board().Touch(word);
  Frame();
  EXPECT_EQ(engine::Speech::LastSpoken(), word->word);
  // Also while the board is busy (an automatic removal), when a touch selects nothing.
  engine::Speech::Speak("");
  Board().IsWating = true;
  Board().Touch(word);
  Frame();
  EXPECT_EQ(engine::Speech::LastSpoken(), word->word);
  Board().IsWating = false;

  // The option off: the next round's word tiles show their words again.
  Player().m_Learn_ListeningTiles = false;
  gm->EnterPlayMode(true, Player()._wordLevel);
  ASSERT_TRUE(RunUntil([this] { return gm->CurrentFlow() == QOR::GameFlow::Round; }));
  for (BoardItemWord* t : Tiles(true)) {
    EXPECT_NE(t->Text_Disp->text.find(t->word), std::string::npos);
    EXPECT_FALSE(t->m_SpriteRendererSpeaker->enabled());
  }
}

TEST_F(LearningOptions, AStageRoundKeepsItsWordsOnTheTiles) {
  Player().m_Learn_ListeningTiles = true;
  gm->EnterStageMode(1);
  ASSERT_TRUE(RunUntil([this] { return gm->CurrentFlow() == QOR::GameFlow::Round; }));
  Frame();
  ASSERT_FALSE(Tiles(true).empty());
  for (BoardItemWord* t : Tiles(true)) EXPECT_NE(t->Text_Disp->text.find(t->word), std::string::npos);
}

TEST_F(LearningOptions, EveryPauseHidesTheBoardAndResumingShowsItAsItWas) {
  ASSERT_TRUE(StartRoundFromLobby());
  Board().SelectItem(Tiles(true).front());
  const auto before = Board().usedItemCoords;
  ASSERT_TRUE(BoardInSight());

  // The in-play options, by the back key and closed by it.
  BackKey();
  ASSERT_TRUE(Canvas_Option_Play::inst()->IsShow());
  Frame();
  EXPECT_FALSE(BoardInSight());
  BackKey();
  ASSERT_TRUE(RunUntil([] { return !Canvas_Option_Play::inst()->IsShow(); }, 1));
  Frame();
  EXPECT_TRUE(BoardInSight());
  EXPECT_EQ(Board().usedItemCoords, before);
  ASSERT_EQ(Board().selectedItems.size(), 1u) << "the selection is kept";

  // A question over the round (the free apples), answered by closing it.
  Canvas_Play::inst()->OnApple();
  Frame();
  EXPECT_FALSE(BoardInSight());
  ASSERT_TRUE(PressWhenReady("Button_B"));  // "No thanks"
  ASSERT_TRUE(RunUntil([this] { return BoardInSight(); }, 1));

  // The round's word list shows the words on purpose; the board still hides behind it.
  Canvas_Play::inst()->OnWordReview();
  Frame();
  EXPECT_TRUE(Canvas_NewStudyWord::inst()->IsShow());
  EXPECT_FALSE(BoardInSight());
  BackKey();
  ASSERT_TRUE(RunUntil([this] { return BoardInSight(); }, 1));
  EXPECT_EQ(Board().usedItemCoords, before);
}

}  // namespace
