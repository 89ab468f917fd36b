// The review schedule: intervals counted in rounds, and the round's draw that follows it.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "data/test_word.h"
#include "engine/log.h"
#include "engine/random.h"
#include "progress/review_schedule.h"

namespace {
using QOR::E_Grade;
using QOR::WordHistory;
using QOR::WordRecord;
namespace Review = QOR::Review;

// The first round after `round` in which the word is due again.
uint32_t NextDue(const WordRecord& r, uint32_t round) {
  for (uint32_t k = round + 1; k < round + 5000; ++k)
    if (Review::IsDue(r, k)) return k;
  return 0;
}

TEST(ReviewSchedule, MissedWordsComeBackSoonAndWellKnownOnesWaitLong) {
  struct Case {
    const char* name;
    std::vector<E_Grade> grades;  // one per round, rounds 0, 1, 2, ...
    uint32_t minWait, maxWait;    // rounds after the last grade until it is due again
  };
  const E_Grade G = E_Grade::Good, H = E_Grade::Hard, M = E_Grade::Missed;
  const Case cases[] = {
      {"missed at the first meeting", {M}, 1, 1},
      {"missed after a long good run", {G, G, G, G, G, M}, 1, 1},
      {"missed twice", {M, M}, 1, 1},
      {"cleared well once", {G}, 2, 3},
      {"cleared well five times in a row", {G, G, G, G, G}, 40, 400},
      {"five good but one miss between", {G, G, M, G, G}, 2, 10},
      {"slow every time grows slowly", {H, H, H, H, H}, 3, 12},
      {"ten good stays within the cap", {G, G, G, G, G, G, G, G, G, G}, 100, Review::kMaxInterval},
  };
  for (const Case& c : cases) {
    WordRecord r;
    uint32_t round = 0;
    for (size_t i = 0; i < c.grades.size(); ++i) {
      round = static_cast<uint32_t>(i) * 2;
      Review::Schedule(r, c.grades[i], round);
    }
    const uint32_t wait = NextDue(r, round) - round;
    EXPECT_GE(wait, c.minWait) << c.name;
    EXPECT_LE(wait, c.maxWait) << c.name;
  }
  // A word marked as known waits the long stretch even after a miss.
  WordRecord known;
  known.known = true;
  Review::Schedule(known, M, 10);
  EXPECT_EQ(NextDue(known, 10) - 10, Review::kKnownRounds);
  EXPECT_FALSE(Review::IsDue(WordRecord{}, 100));  // never graded: never due
}

class ReviewDraw : public ::testing::Test {
 protected:
  void Make(int count, bool distinctMeanings = true) {
    std::string text;
    for (int i = 0; i < count; ++i)
      text += "#\tw" + std::to_string(i) + "\t1\tN\t0\t뜻" + std::to_string(distinctMeanings ? i : i % 3) +
              "\ta\tb\tc\td\r\n";
    sheet.LoadFromText(text);
  }
  // The word at `position` graded at `round` of the history.
  void Grade(int position, E_Grade grade, uint32_t round, bool known = false) {
    WordRecord& r = history.At(sheet.arr[static_cast<size_t>(position)].id);
    Review::Schedule(r, grade, round);
    r.known = known;
    if (grade == E_Grade::Missed) ++r.wrongPaired;
  }
  void SetRound(uint32_t round) {
    while (history.RoundNumber() < round) history.NextRound();
  }
  engine::LogCapture quiet;
  SheetMyDic sheet;
  WordHistory history;
};

// With the option off the words and the random calls are exactly the seed's weighted draw.
TEST_F(ReviewDraw, OptionOffIsTheSeedsDrawExactly) {
  Make(400);
  TestWord seedDraw(&sheet);
  for (int level : {1, 2, 3, 4, 10, 60, 200, 399, 400, 401}) {
    for (int seed = 0; seed < 40; ++seed) {
      engine::Random::InitState(seed);
      seedDraw._GenerateWords(level - 1, 9, false);
      const uint32_t after = engine::Random::Global().NextU32();
      engine::Random::InitState(seed);
      EXPECT_EQ(Review::DrawRoundWords(nullptr, sheet.arr, level - 1), seedDraw._wordsIndexs) << level << " " << seed;
      EXPECT_EQ(engine::Random::Global().NextU32(), after) << "the same random calls, level " << level;
    }
  }
}

TEST_F(ReviewDraw, DueWordsComeFirstMostAtRiskAndTheRoundKeepsNineWords) {
  Make(300);
  // Round 20: words 10 and 11 were missed (due), word 12 missed long ago (more overdue), word 13
  // cleared well twice (not due yet), 14 known and due by its interval (but known: not yet).
  Grade(10, E_Grade::Missed, 19);
  Grade(11, E_Grade::Missed, 19);
  Grade(12, E_Grade::Missed, 5);
  Grade(13, E_Grade::Good, 17);
  Grade(13, E_Grade::Good, 18);
  Grade(14, E_Grade::Missed, 19, /*known*/ true);
  Grade(15, E_Grade::Good, 5);  // cleared well twice long ago: due, far overdue, but after the missed ones
  Grade(15, E_Grade::Good, 6);
  SetRound(20);
  std::set<int32_t> seenAfterDue;
  for (int seed = 0; seed < 30; ++seed) {
    engine::Rng rnd(seed);
    const std::vector<int32_t> words = Review::DrawRoundWords(&history, sheet.arr, 250, 8, false, rnd);
    ASSERT_EQ(words.size(), 9u);
    EXPECT_EQ(words[0], 250);
    EXPECT_EQ(words[1], 12);  // most overdue first
    EXPECT_EQ(std::set<int32_t>(words.begin() + 2, words.begin() + 4), (std::set<int32_t>{10, 11}));
    EXPECT_EQ(words[4], 15);
    EXPECT_EQ(std::set<int32_t>(words.begin(), words.end()).size(), 9u);
    EXPECT_EQ(std::count(words.begin(), words.end(), 14), 0);
    for (size_t k = 5; k < words.size(); ++k) seenAfterDue.insert(words[k]);
  }
  EXPECT_GT(seenAfterDue.size(), 20u);  // the rest is the weighted draw, different per seed

  // However many are due, a round holds its nine words, the most at-risk first.
  for (int j = 20; j < 120; ++j) Grade(j, E_Grade::Missed, static_cast<uint32_t>(6 + j % 13));
  engine::Rng rnd(7);
  const std::vector<int32_t> crowded = Review::DrawRoundWords(&history, sheet.arr, 250, 8, false, rnd);
  ASSERT_EQ(crowded.size(), 9u);
  EXPECT_EQ(crowded[1], 12);  // graded at round 5: the most overdue of all
}

TEST_F(ReviewDraw, SmallListsFillUpAndKnownWordsOnlyWhenNothingElseFits) {
  Make(12);
  // Level 5: four earlier words, two known: the round takes the two others first, then the
  // known ones since nothing else is left.
  Grade(0, E_Grade::Good, 0, true);
  Grade(1, E_Grade::Good, 0, true);
  SetRound(1);
  for (int seed = 0; seed < 20; ++seed) {
    engine::Rng rnd(seed);
    const std::vector<int32_t> words = Review::DrawRoundWords(&history, sheet.arr, 4, 3, false, rnd);
    ASSERT_EQ(words.size(), 4u);
    EXPECT_EQ(std::set<int32_t>(words.begin() + 1, words.begin() + 3), (std::set<int32_t>{2, 3}));
  }
  // The seed's draw at level 4 can come up short; the review fills it whenever the list allows.
  engine::Rng rnd(3);
  EXPECT_EQ(Review::DrawRoundWords(&history, sheet.arr, 3, 8, false, rnd).size(), 4u);
  EXPECT_TRUE(Review::DrawRoundWords(&history, sheet.arr, 12).empty());  // past the list
}

// A deck of the learner's own words: no level word, history keys "my:...", positions index the deck.
TEST_F(ReviewDraw, DecksDrawFromEveryPositionByTheirOwnKeys) {
  std::vector<MyDicInfo> deck(12);
  for (size_t i = 0; i < deck.size(); ++i) deck[i].id = "d" + std::to_string(i), deck[i].meanKorea = "뜻" + std::to_string(i);
  Review::Schedule(history.At("my:d0"), E_Grade::Missed, 0);
  Review::Schedule(history.At("d1"), E_Grade::Missed, 0);  // the dictionary's word of that name: not this deck's
  SetRound(1);
  for (int seed = 0; seed < 20; ++seed) {
    engine::Rng rnd(seed);
    const std::vector<int32_t> words = Review::DrawRoundWords(&history, deck, -1, 9, true, rnd);
    ASSERT_EQ(words.size(), 9u);
    EXPECT_EQ(words[0], 0);
    EXPECT_EQ(std::set<int32_t>(words.begin(), words.end()).size(), 9u);
    EXPECT_TRUE(std::all_of(words.begin(), words.end(), [](int32_t p) { return p >= 0 && p < 12; }));
  }
  engine::Rng rnd(1);
  EXPECT_EQ(Review::DrawRoundWords(&history, std::vector<MyDicInfo>(deck.begin(), deck.begin() + 4), -1, 9, true, rnd).size(),
            4u);  // a small deck deals what there is
}

}  // namespace
