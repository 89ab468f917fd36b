// What a round teaches reaches the learner's history, end to end on the real main scene: the
// board's touches are recorded with the round's clock and committed once when the round ends
// (at its success, or when a failed or unfinished round is left) in the same store write as the
// record; rounds of the learner's own words start from the lobby's my-words button, deal a
// smaller board for a short list, never raise the level, and are refused below two words.
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "data/custom_words.h"
#include "data/word_file.h"
#include "integration/game_fixture.h"
#include "progress/word_history.h"
#include "screens/center_messages.h"

using QOR::E_PlayResult;
using QOR::WordHistory;
using QOR::WordRecord;

namespace {

class RoundLearningGame : public GameFixture {
 protected:
  void SetUp() override {}  // each test boots, some with words of the learner's own first

  void BootWithWords(const std::string& file) {
    engine::Prefs::Install(store);
    StoreCustomWords(ParseCustomWords(file));
    Boot();
  }

  // The history as the store holds it.
  WordHistory StoredHistory() {
    WordHistory h;
    if (auto text = store->GetString(WordHistory::saveKey)) h.FromText(*text);
    return h;
  }

  // A finger on the tile at `cell`, down before one frame and up before the next.
  void TouchTile(engine::Vec3Int cell) {
    const BoardItemWord* tile = Board().ItemAt(cell);
    ASSERT_TRUE(tile);
    const engine::Vec3 screen = Board().TouchCamera()->WorldToScreenPoint(tile->transform().Position());
    world->input().Feed({engine::InputEvent::Type::PointerDown, {screen.x, screen.y}});
    Frame();
    world->input().Feed({engine::InputEvent::Type::PointerUp, {screen.x, screen.y}});
    Frame();
  }

  // Two tiles of different words on the board: the word tile of one, the meaning tile of another.
  std::pair<const BoardItemWord*, const BoardItemWord*> TwoWords() {
    const BoardItemWord *word = nullptr, *other = nullptr;
    for (engine::Vec3Int c : Board().usedItemCoords) {
      const BoardItemWord* t = Board().ItemAt(c);
      if (!word && t->isEnglishWord) word = t;
    }
    for (engine::Vec3Int c : Board().usedItemCoords) {
      const BoardItemWord* t = Board().ItemAt(c);
      if (word && !other && !t->isEnglishWord && t->word != word->word) other = t;
    }
    return {word, other};
  }

  // A round lost on time with one wrong pairing in it; the fail screen is up.
  void LoseARoundWithAWrongPair(std::string& word, std::string& other, std::string& otherText) {
    ASSERT_TRUE(StartRoundFromLobby());
    auto [a, b] = TwoWords();
    ASSERT_TRUE(a && b);
    word = a->word, other = b->word, otherText = b->mean;
    TouchTile(a->coord);
    TouchTile(b->coord);
    Step(1.5f);  // past the moment in which a wrong tile counts as a slip of the finger
    gm->sr->_startTime -= static_cast<float>(gm->sr->_allowTime);
    ASSERT_TRUE(RunUntil([] { return Canvas_Fail::inst()->IsShow(); }, 3));
    EXPECT_EQ(gm->playerInfo.m_WordHistory.size(), 0u) << "a failed round may still be continued";
  }

  static const WordRecord& Get(const WordHistory& h, const std::string& key) {
    static const WordRecord none;
    const WordRecord* r = h.Find(key);
    EXPECT_TRUE(r) << key << " is not in the history";
    return r ? *r : none;
  }
};

// ---- the learning record of a round ------------------------------------------------------------

TEST_F(RoundLearningGame, AWrongPairingInALostRoundIsCommittedAndSavedWhenTheRoundIsLeft) {
  Boot();
  std::string word, other, otherText;
  LoseARoundWithAWrongPair(word, other, otherText);
  std::vector<std::string> dealt;
  for (int i = 0; i < gm->sr->_testWord.totalwordCnt(); ++i) dealt.push_back(gm->sr->_testWord._GetWordId(i));

  ASSERT_TRUE(PressWhenReady("Button_Home"));
  ASSERT_TRUE(RunUntil([] { return Canvas_Lobby::inst()->IsShow(); }));
  for (const WordHistory& h : {gm->playerInfo.m_WordHistory, StoredHistory()}) {
    EXPECT_EQ(h.RoundNumber(), 1u);
    EXPECT_EQ(h.size(), dealt.size());
    for (const std::string& w : dealt) {
      const WordRecord& r = Get(h, w);
      EXPECT_EQ(r.dealt, 1) << w;
      EXPECT_EQ(r.timedOut, 1) << w << ": left on the board at the time-out";
      EXPECT_EQ(r.cleared, 0) << w;
      EXPECT_EQ(r.wrongPaired, w == word || w == other ? 1 : 0) << w;
    }
    EXPECT_EQ(Get(h, word).confusedWith, otherText);
  }

  // Another round, left at once from the in-play options: the last one is not counted again.
  ASSERT_TRUE(StartRoundFromLobby());
  ASSERT_TRUE(RunUntil([this] { return !Board().usedItemCoords.empty(); }));
  BackKey();  // the in-play options, and home from there
  ASSERT_TRUE(RunUntil([] { return Canvas_Option_Play::inst()->IsShow(); }, 2));
  ASSERT_TRUE(PressWhenReady("Button_Home"));
  ASSERT_TRUE(RunUntil([] { return Canvas_Lobby::inst()->IsShow(); }));
  const WordHistory h = StoredHistory();
  EXPECT_EQ(h.RoundNumber(), 2u);
  EXPECT_EQ(Get(h, word).wrongPaired, 1);
  for (const std::string& key : gm->sr->_learning.Keys()) {
    const bool before = std::find(dealt.begin(), dealt.end(), key) != dealt.end();
    EXPECT_EQ(Get(h, key).dealt, before ? 2 : 1) << key;
    EXPECT_EQ(Get(h, key).timedOut, before ? 1 : 0) << key << ": an unfinished round is no time-out";
  }
}

TEST_F(RoundLearningGame, ARetryAfterAFailCommitsTheLostRoundAndOpensTheNext) {
  Boot();
  std::string word, other, otherText;
  LoseARoundWithAWrongPair(word, other, otherText);
  ASSERT_TRUE(PressWhenReady("Button_ReStart"));
  ASSERT_TRUE(RunUntil([this] { return gm->CurrentFlow() == QOR::GameFlow::Round; }));
  EXPECT_EQ(StoredHistory().RoundNumber(), 1u);
  EXPECT_EQ(Get(StoredHistory(), word).wrongPaired, 1);
  EXPECT_TRUE(gm->learningLink.IsOpen());
  EXPECT_FALSE(gm->sr->_learning.Committed());
}

TEST_F(RoundLearningGame, AWonRoundGoesIntoTheHistoryInTheWriteThatKeepsTheNewLevel) {
  Boot();
  const int level = gm->playerInfo._wordLevel;
  ASSERT_TRUE(StartRoundFromLobby());
  const std::string levelWord = gm->sr->_testWord._GetWordId(0);
  ASSERT_TRUE(ClearBoardByTouch());
  ASSERT_TRUE(RunUntil([this] { return gm->sr->_state == E_PlayResult::Success; }));
  const WordHistory h = StoredHistory();
  EXPECT_EQ((*StoredRecord())["_wordLevel"].get<int>(), level + 1);
  EXPECT_EQ(h.RoundNumber(), 1u);
  EXPECT_EQ(Get(h, levelWord).cleared, 1);
  EXPECT_EQ(Get(h, levelWord).timedOut, 0);
}

TEST_F(RoundLearningGame, AClearedStageGoesIntoTheHistoryWithItsGrade) {
  Boot();
  gm->EnterStageMode(1);
  ASSERT_TRUE(RunUntil([this] { return gm->CurrentFlow() == QOR::GameFlow::Round; }));
  const std::vector<std::string> keys = gm->sr->_learning.Keys();
  ASSERT_FALSE(keys.empty());
  ASSERT_TRUE(ClearBoardByTouch());
  ASSERT_TRUE(RunUntil([this] { return gm->sr->_state == E_PlayResult::Success && gm->sr->_learning.Committed(); }));
  const WordHistory h = StoredHistory();
  EXPECT_EQ(h.RoundNumber(), 1u);
  EXPECT_EQ(h.size(), keys.size());
  for (const std::string& key : keys) EXPECT_EQ(Get(h, key).cleared, 1) << key;
  EXPECT_FALSE(gm->playerInfo.m_Stage_ClearInfo.empty()) << "saved in the same write as the grade";
}

TEST_F(RoundLearningGame, WithTheReviewOptionOnADueEarlierWordIsDealt) {
  Boot();
  const std::string early = GM::sheetMyDic->arr[5].id;
  WordHistory& h = gm->playerInfo.m_WordHistory;
  h.At(early) = WordRecord{.dealt = 1, .wrongPaired = 1, .lastRound = 0, .interval = 1};
  h.NextRound();
  auto dealtEarly = [&] {
    const auto& words = gm->sr->_testWord._wordsIndexs;
    return std::find(words.begin(), words.end(), 5) != words.end();
  };
  // Off: the weighted draw, which favours the words just learned.
  ASSERT_TRUE(StartRoundFromLobby());
  EXPECT_FALSE(dealtEarly());
  gm->playerInfo.m_Learn_ReviewByHistory = true;
  gm->EnterLobby(false, nullptr, false);
  ASSERT_TRUE(RunUntil([this] { return gm->CurrentFlow() == QOR::GameFlow::Lobby; }));
  h.At(early) = WordRecord{.dealt = 1, .wrongPaired = 1, .lastRound = h.RoundNumber() - 1, .interval = 1};
  ASSERT_TRUE(StartRoundFromLobby());
  EXPECT_TRUE(dealtEarly());
  EXPECT_EQ(gm->sr->_testWord.totalwordCnt(), 9);
  EXPECT_EQ(gm->sr->_testWord._wordsIndexs[0], gm->playerInfo._wordLevel - 1);
}

// ---- my words ----------------------------------------------------------------------------------

TEST_F(RoundLearningGame, TheMyWordsButtonComesWithTheFirstWordFileReadInTheLobby) {
  Boot();
  ASSERT_TRUE(RunUntil([this] { return Pressable("Button_Play") != nullptr; }, 3));
  EXPECT_EQ(Pressable("Button_MyWords"), nullptr);
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("molbane-rounds-" + std::to_string(getpid()) + ".txt");
  std::ofstream(file) << "apple\t사과\nriver\t강\n";
  gm->ImportWordFile(file.string());
  EXPECT_TRUE(RunUntil([this] { return Pressable("Button_MyWords") != nullptr; }, 3));
  std::filesystem::remove(file);
}

TEST_F(RoundLearningGame, FiveWordsOfTheirOwnPlayOnABoardOfTenTilesAndKeepTheLevel) {
  BootWithWords("apple\t사과\nriver\t강\nhouse\t집\nwindow\t창문\nbread\t빵\n");
  const int level = gm->playerInfo._wordLevel, apples = gm->playerInfo._apple;
  // The button sits beside play and the stages without covering either.
  ASSERT_TRUE(RunUntil([this] { return Pressable("Button_MyWords") != nullptr; }, 3));
  const engine::Rect mine = Pressable("Button_MyWords")->GetComponent<engine::RectTransform>()->ScreenRect();
  for (const char* name : {"Button_Play", "Button_Stage"}) {
    ASSERT_TRUE(Pressable(name)) << name;
    const engine::Rect r = Pressable(name)->GetComponent<engine::RectTransform>()->ScreenRect();
    EXPECT_TRUE(r.x + r.w <= mine.x || mine.x + mine.w <= r.x) << name << " overlaps the my-words button";
  }

  ASSERT_TRUE(PressWhenReady("Button_MyWords"));
  ASSERT_TRUE(RunUntil([this] { return gm->CurrentFlow() == QOR::GameFlow::Round; }));
  EXPECT_TRUE(gm->IsMyWordsRound());
  EXPECT_TRUE(gm->sr->_testWord.IsDeck());
  EXPECT_EQ(gm->sr->_testWord.totalwordCnt(), 5);
  EXPECT_EQ(Board().usedItemCoords.size(), 10u);
  ASSERT_TRUE(ClearBoardByTouch());
  ASSERT_TRUE(RunUntil([] { return Canvas_Success::inst()->IsShow(); }));
  EXPECT_EQ(gm->playerInfo._wordLevel, level);
  EXPECT_EQ(gm->playerInfo._apple, apples + QOR::PlayerInfo::_appleSuccessReward);
  const WordHistory h = StoredHistory();
  for (const char* w : {"apple", "river", "house", "window", "bread"}) {
    EXPECT_EQ(Get(h, std::string("my:") + w).cleared, 1) << w;
    EXPECT_EQ(h.Find(w), nullptr) << w << ": the learner's own words keep apart from the dictionary's";
  }

  // The next round from the success screen deals the learner's words again; the lobby ends that.
  ASSERT_TRUE(PressWhenReady("Button_Continue"));
  ASSERT_TRUE(RunUntil([this] { return gm->CurrentFlow() == QOR::GameFlow::Round; }));
  EXPECT_TRUE(gm->sr->_testWord.IsDeck());
  gm->EnterLobby(false, nullptr, false);
  ASSERT_TRUE(RunUntil([this] { return gm->CurrentFlow() == QOR::GameFlow::Lobby; }));
  EXPECT_FALSE(gm->sr->_testWord.IsDeck());
  ASSERT_TRUE(StartRoundFromLobby());
  EXPECT_FALSE(gm->IsMyWordsRound());
  EXPECT_EQ(gm->sr->_testWord._wordsIndexs[0], level - 1);
}

TEST_F(RoundLearningGame, OneWordOfTheirOwnIsRefusedWithAMessageAndNothingStarts) {
  BootWithWords("apple\t사과\n");
  ASSERT_TRUE(PressWhenReady("Button_MyWords"));
  EXPECT_EQ(CenterMessagesWith(gm->GetText("Txid_Rounds_MyWordsTooFew")), 1);
  Step(2);
  EXPECT_EQ(gm->CurrentFlow(), QOR::GameFlow::Lobby);
  EXPECT_FALSE(gm->IsMyWordsRound());
  EXPECT_EQ(gm->customWords.size(), 1u) << "the list stays as it was";
  EXPECT_EQ(gm->playerInfo.m_WordHistory.size(), 0u);
}

}  // namespace
