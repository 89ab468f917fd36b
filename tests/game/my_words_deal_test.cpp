// The words a round of the learner's own words deals: up to nine that can share a board, the
// words met least often first (so a long list comes round word by word), or by the review
// schedule when that option is on.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "data/custom_words.h"
#include "engine/random.h"
#include "game/learning_game_link.h"
#include "progress/word_history.h"

namespace {

std::vector<MyDicInfo> Words(int count) {
  std::string file;
  for (int i = 0; i < count; ++i) file += "word" + std::to_string(i) + "\tmeaning" + std::to_string(i) + "\n";
  return ParseCustomWords(file);
}

std::set<std::string> Ids(const std::vector<MyDicInfo>& words) {
  std::set<std::string> ids;
  for (const MyDicInfo& w : words) ids.insert(w.id);
  return ids;
}

TEST(MyWordsDeal, DealsUpToNineAndTheWordsMetLeastFirst) {
  engine::Random::InitState(3);
  QOR::WordHistory history;
  const std::vector<MyDicInfo> twelve = Words(12);
  // Words 0 .. 8 were dealt once, 9 .. 11 never: those three come first.
  for (int i = 0; i < 9; ++i) history.At(QOR::HistoryKey(twelve[static_cast<size_t>(i)], true)).dealt = 1;
  for (int round = 0; round < 5; ++round) {
    const std::vector<MyDicInfo> deal = DealMyWords(twelve, history, false);
    ASSERT_EQ(deal.size(), 9u);
    const std::set<std::string> ids = Ids(deal);
    EXPECT_EQ(ids.size(), 9u) << "a word is dealt once";
    for (const char* fresh : {"word9", "word10", "word11"}) EXPECT_TRUE(ids.count(fresh)) << fresh;
  }
  // The numbers that tell the pairs apart stay apart.
  std::set<int32_t> numbers;
  for (const MyDicInfo& w : DealMyWords(twelve, history, false)) numbers.insert(w.seqNum);
  EXPECT_EQ(numbers.size(), 9u);
}

TEST(MyWordsDeal, AShortOrRepeatingListDealsWhatCanShareABoard) {
  QOR::WordHistory history;
  struct Case {
    const char* file;
    size_t dealt;
  } cases[] = {
      {"apple\t사과\nriver\t강\nhouse\t집\n", 3},
      {"apple\t사과\napple\t사과\n", 1},  // the same word twice: one pair on the board
      {"apple\t사과\n", 1},
      {"", 0},
  };
  for (const Case& c : cases)
    for (bool bySchedule : {false, true})
      EXPECT_EQ(DealMyWords(ParseCustomWords(c.file), history, bySchedule).size(), c.dealt)
          << c.file << (bySchedule ? " by the schedule" : "");
}

TEST(MyWordsDeal, ByTheScheduleAMissedWordComesBack) {
  engine::Random::InitState(5);
  const std::vector<MyDicInfo> thirty = Words(30);
  QOR::WordHistory history;
  QOR::WordRecord& missed = history.At(QOR::HistoryKey(thirty[2], true));
  missed.dealt = 1;
  missed.wrongPaired = 1;
  missed.interval = 1;
  history.NextRound();
  EXPECT_TRUE(Ids(DealMyWords(thirty, history, true)).count("word2"));
}

}  // namespace
