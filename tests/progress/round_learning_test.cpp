// The round's learning recorder: confusions with the slip rule, and grades written at the end.
#include <gtest/gtest.h>

#include "progress/player_info.h"
#include "progress/review_schedule.h"
#include "progress/round_learning.h"

namespace {
using QOR::RoundLearning;
using QOR::WordHistory;

// One step of a scripted round. The script supplies the times in seconds, so two events can lie
// 0.6 s apart without any waiting; a hint's time is not passed on.
struct Event {
  char kind;  // t touched, w wrong pair, r removed, h hinted
  const char* key;
  double at = 0;
  const char* otherKey = "";
  const char* otherText = "";
};

// Steps reach the recorder in list order, not sorted by time; a kind other than the four letters
// is passed over without a failure.
void Play(RoundLearning& l, const std::vector<Event>& events) {
  for (const Event& e : events) switch (e.kind) {
      case 't': l.Touched(e.key, e.at); break;
      case 'w': l.WrongPair(e.key, e.otherKey, e.otherText, e.at); break;
      case 'r': l.Removed(e.key, e.at); break;
      case 'h': l.Hinted(e.key); break;
    }
}

std::vector<std::string> Listed(const RoundLearning& l) {
  std::vector<std::string> out;
  for (const auto& c : l.Confusions()) out.push_back(c.word + "/" + c.otherWord + "/" + c.otherText);
  return out;
}

TEST(RoundLearning, ConfusionsAreListedButSlipsAreNot) {
  struct Case {
    const char* name;
    std::vector<Event> events;
    std::vector<std::string> listed;
  };
  // The cases hold the slip window from both sides: a return to the word 0.7 s after the wrong
  // pairing (0.5 to 1.2) drops it, one 1.5 s after (0.5 to 2.0) leaves it listed. A changed limit
  // has to stay between those two for these cases to pass.
  const Case cases[] = {
      {"a wrong pairing left alone", {{'t', "shop", 0}, {'w', "shop", 0.5, "watch", "시계"}, {'t', "apple", 3}},
       {"shop/watch/시계"}},
      {"corrected at once through the partner's tile",
       {{'t', "shop", 0}, {'w', "shop", 0.5, "watch", "시계"}, {'w', "watch", 1.1, "shop", "가게"}, {'r', "shop", 1.4}},
       {}},
      {"back to the word's own tile at once", {{'w', "shop", 0.5, "watch", "시계"}, {'t', "shop", 1.2}}, {}},
      {"the correction comes too late", {{'w', "shop", 0.5, "watch", "시계"}, {'t', "shop", 2.0}}, {"shop/watch/시계"}},
      {"a leftover selection: the touched word's pair removed at once",
       {{'t', "shop", 0}, {'w', "shop", 10, "watch", "시계"}, {'r', "watch", 10.6}}, {}},
      {"the second touch of the other word is not a correction",
       {{'w', "shop", 0.5, "watch", "시계"}, {'t', "watch", 0.5}, {'t', "watch", 0.9}}, {"shop/watch/시계"}},
      {"a new pick from the tile the board kept selected is not a pairing the learner chose, the next one is",
       {{'t', "shop", 0}, {'t', "watch", 0.5}, {'w', "shop", 0.5, "watch", "시계"}, {'t', "apple", 4},
        {'w', "watch", 4, "apple", "apple"}, {'t', "pear", 9}, {'w', "apple", 9, "pear", "배"}},
       {"shop/watch/시계", "apple/pear/배"}},
      {"the kept tile let go, the next wrong pairing counts again",
       {{'t', "watch", 0.5}, {'w', "shop", 0.5, "watch", "시계"}, {'t', "watch", 4}, {'t', "apple", 6},
        {'t', "pear", 7}, {'w', "apple", 7, "pear", "배"}},
       {"shop/watch/시계", "apple/pear/배"}},
      {"in the order made, moments apart", {{'w', "shop", 1, "watch", "시계"}, {'w', "apple", 5, "pear", "배"}},
       {"shop/watch/시계", "apple/pear/배"}},
  };
  for (const Case& c : cases) {
    RoundLearning l;
    l.Start({"shop", "watch", "apple", "pear"}, 0);
    Play(l, c.events);
    EXPECT_EQ(Listed(l), c.listed) << c.name;  // still inside its moment at the end: listed
    WordHistory h;
    l.Commit(h, false);
    EXPECT_EQ(Listed(l), c.listed) << c.name << " (after the round)";
    // Where a case lists anything, its first entry belongs to shop, so shop's record counts 1; a
    // slip has to stay out of the record as well as the list.
    EXPECT_EQ(h.At("shop").wrongPaired, c.listed.empty() ? 0 : 1) << c.name;
  }
}

TEST(RoundLearning, TheBoardGradesEveryWordAtTheEnd) {
  // 20000 whole days and 5 hours after the epoch: Commit stamps day 20000 as lastSeenDay, the
  // hours being cut off.
  const auto t0 = QOR::PlayerInfo::Clock::time_point(std::chrono::hours(24 * 20000 + 5));
  QOR::PlayerInfo::Now = [t0] { return t0; };
  WordHistory h;
  h.NextRound(), h.NextRound();  // the learner's third round
  // One more dealing and clearing must leave both at 65535; a plain 16-bit increment would wrap
  // them to 0.
  h.At("kept").cleared = 65535, h.At("kept").dealt = 65535;  // counts saturate
  RoundLearning l;
  l.Start({"fast", "slow", "crawl", "hinted", "left", "confused", "watch", "kept"}, 0);
  // From touch to removal fast takes 2 s and gets interval 2, slow 15 s and crawl 39 s, and both
  // get 1. Confused and watch are removed 1 s after their last touch, yet the earlier wrong
  // pairing keeps them at 1.
  Play(l, {{'t', "fast", 1}, {'r', "fast", 3},
           {'t', "slow", 5}, {'r', "slow", 20},
           {'t', "crawl", 21}, {'r', "crawl", 60},
           {'h', "hinted"}, {'t', "hinted", 61}, {'r', "hinted", 62},
           {'t', "left", 63},
           {'t', "confused", 70}, {'w', "confused", 71, "watch", "시계"}, {'t', "kept", 80}, {'r', "kept", 81},
           {'t', "confused", 90}, {'r', "confused", 91}, {'t', "watch", 95}, {'r', "watch", 96}});
  EXPECT_EQ(l.LeftOnBoard(), (std::vector<std::string>{"left"}));
  l.Commit(h, /*timedOut*/ true);
  // If the second Commit counted, dealt would read 2 and the round number 4 instead of 1 and 3.
  l.Commit(h, true);  // once per round
  EXPECT_TRUE(l.Committed());
  EXPECT_EQ(h.RoundNumber(), 3u);

  struct Expect {
    const char* key;
    int cleared, timedOut, wrong;
    // A 1 alone does not tell missed from hard, since slow gets it too; its streak and ease are
    // therefore checked after the loop.
    uint16_t interval;  // 1: missed, back next round
    const char* confusedWith;
  };
  // A wrong pairing is charged to both words: confused keeps the other tile's text, watch keeps
  // the key of the word it was paired with.
  const Expect expected[] = {
      {"fast", 1, 0, 0, 2, ""},      {"slow", 1, 0, 0, 1, ""},   {"crawl", 1, 0, 0, 1, ""},
      {"hinted", 1, 0, 0, 1, ""},    {"left", 0, 1, 0, 1, ""},   {"confused", 1, 0, 1, 1, "시계"},
      {"watch", 1, 0, 1, 1, "confused"}, {"kept", 65535, 0, 0, 2, ""},
  };
  for (const Expect& e : expected) {
    const QOR::WordRecord* r = h.Find(e.key);
    ASSERT_NE(r, nullptr) << e.key;
    EXPECT_EQ(r->dealt, std::string(e.key) == "kept" ? 65535 : 1) << e.key;
    EXPECT_EQ(r->cleared, e.cleared) << e.key;
    EXPECT_EQ(r->timedOut, e.timedOut) << e.key;
    EXPECT_EQ(r->wrongPaired, e.wrong) << e.key;
    EXPECT_EQ(r->interval, e.interval) << e.key;
    EXPECT_EQ(r->lastRound, 2u) << e.key;
    EXPECT_EQ(r->lastSeenDay, 20000) << e.key;
    EXPECT_EQ(r->confusedWith, e.confusedWith) << e.key;
  }
  // Slow (15 s) is hard, not missed: it grows, only more slowly than a good word.
  EXPECT_EQ(h.Find("slow")->streak, 0);
  EXPECT_LT(h.Find("slow")->ease, h.Find("fast")->ease);
  // Now is shared by the whole program, so the running clock goes back in for later tests.
  QOR::PlayerInfo::Now = [] { return QOR::PlayerInfo::Clock::now(); };
}

// A round given up: the words left were dealt, but not graded; no round-end events count.
TEST(RoundLearning, AGivenUpRoundGradesOnlyWhatPlayShowed) {
  WordHistory h;
  RoundLearning l;
  l.Start({"a", "b", "c"}, 0);
  Play(l, {{'t', "a", 0}, {'r', "a", 1}, {'h', "b"}});
  l.Commit(h, false);
  // After Commit the recorder takes no more events: c stays among the words left, and its record
  // keeps interval 0.
  l.Removed("c", 5);
  EXPECT_EQ(h.At("a").interval, 2);
  EXPECT_EQ(h.At("b").interval, 1);  // the hint marked it
  EXPECT_EQ(h.At("c").interval, 0);  // not graded
  EXPECT_EQ(h.At("c").dealt, 1);
  EXPECT_EQ(h.At("c").timedOut, 0);
  EXPECT_EQ(l.LeftOnBoard(), (std::vector<std::string>{"b", "c"}));
}

}  // namespace
