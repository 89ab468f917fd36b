// The word history's stored form, damaged entries, and its place in the save write.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <memory>

#include "data/my_dic_info.h"
#include "engine/kv_store.h"
#include "engine/log.h"
#include "platform/store/sqlite_store.h"
#include "progress/player_info.h"
#include "progress/review_schedule.h"

namespace {
using QOR::PlayerInfo;
using QOR::WordHistory;
using QOR::WordRecord;

// Three records result: one with a confusion and a miss, one with counts at the 16-bit limit, and
// one that holds only a mark. The round number is 7, so the gradings at rounds 6 and 2 lie in the
// past, as FromText demands of an entry.
WordHistory Sample() {
  WordHistory h;
  for (int i = 0; i < 7; ++i) h.NextRound();
  WordRecord& shop = h.At("shop");
  shop.dealt = 4, shop.cleared = 3, shop.timedOut = 1, shop.wrongPaired = 2, shop.lastSeenDay = 20450;
  shop.confusedWith = "시계\tbroken";  // a tab would break the line: stored as a blank
  QOR::Review::Schedule(shop, QOR::E_Grade::Missed, 6);
  WordRecord& mine = h.At("my:kite");
  mine.dealt = 65535, mine.cleared = 65535, mine.lastSeenDay = 20400, mine.known = true;
  QOR::Review::Schedule(mine, QOR::E_Grade::Good, 2);
  h.SetKnown("never met", false);  // leaves no record
  h.SetKnown("marked", true);       // a mark alone: never seen
  return h;
}

TEST(WordHistoryText, RoundTripsCompactly) {
  const WordHistory h = Sample();
  const std::string text = h.ToText();
  // The header holds the format version, the round number and the latest day seen, here 20450 from
  // shop rather than 20400 from my:kite. Searching backwards from position 0 makes this a
  // starts-with check.
  EXPECT_EQ(text.rfind("wh1 7 20450\n", 0), 0u) << text;
  EXPECT_LT(text.size(), 12 + 3 * 40u) << text;  // a few bytes per word met
  WordHistory back;
  // Starts at -1 so that the 0 checked below must have been written by FromText.
  int dropped = -1;
  ASSERT_TRUE(back.FromText(text, &dropped));
  EXPECT_EQ(dropped, 0);
  EXPECT_EQ(back.ToText(), text);
  EXPECT_EQ(back.RoundNumber(), 7u);
  ASSERT_EQ(back.size(), 3u);
  const WordRecord& shop = *back.Find("shop");
  EXPECT_EQ(shop.dealt, 4);
  EXPECT_EQ(shop.cleared, 3);
  EXPECT_EQ(shop.timedOut, 1);
  EXPECT_EQ(shop.wrongPaired, 2);
  EXPECT_EQ(shop.lastSeenDay, 20450);
  EXPECT_EQ(shop.lastRound, 6u);
  EXPECT_EQ(shop.interval, 1);
  EXPECT_EQ(shop.ease, 23);
  EXPECT_EQ(shop.confusedWith, "시계 broken");
  const WordRecord& mine = *back.Find("my:kite");
  EXPECT_EQ(mine.dealt, 65535);
  EXPECT_TRUE(mine.known);
  EXPECT_EQ(mine.lastSeenDay, 20400);
  EXPECT_EQ(mine.lastRound, 2u);
  EXPECT_EQ(mine.streak, 1);
  EXPECT_EQ(back.Find("marked")->lastSeenDay, 0);
  EXPECT_TRUE(back.IsKnown("marked"));
  EXPECT_EQ(QOR::HistoryWord("my:kite"), "kite");
  EXPECT_EQ(QOR::HistoryWord("shop"), "shop");
  MyDicInfo kite;
  kite.id = "kite";
  EXPECT_EQ(QOR::HistoryKey(kite, true), "my:kite");
  EXPECT_EQ(QOR::HistoryKey(kite, false), "kite");
}

// A damaged entry or one from a newer version starts that word afresh; the others are kept.
TEST(WordHistoryText, DamagedAndNewerEntriesStartAfresh) {
  // The first number is the entry's version, then come dealt and cleared; ten numbers follow the
  // version in all. This line ends in a carriage return and line feed, which the reader has to
  // accept as well as a bare line feed.
  const std::string good = "ok\t1 2 1 0 0 0 1 1 25 0 0\r\n";
  struct Case {
    const char* name;
    std::string line;
  };
  const Case cases[] = {
      {"a newer entry", "new\t2 2 1 0 0 0 1 1 25 0 0 7\n"},
      {"a number missing", "short\t1 2 1 0 0 0 1 1 25 0\n"},
      {"a number too many", "long\t1 2 1 0 0 0 1 1 25 0 0 0\n"},
      {"not a number", "text\t1 2 x 0 0 0 1 1 25 0 0\n"},
      {"negative", "neg\t1 -2 1 0 0 0 1 1 25 0 0\n"},
      {"cleared more often than dealt", "more\t1 2 3 0 0 0 1 1 25 0 0\n"},
      {"a count past its range", "big\t1 70000 1 0 0 0 1 1 25 0 0\n"},
      {"graded before the first round", "early\t1 2 1 0 0 0 9 1 25 0 0\n"},
      {"an ease out of range", "ease\t1 2 1 0 0 0 1 1 99 0 0\n"},
      {"known neither 0 nor 1", "flag\t1 2 1 0 0 0 1 1 25 0 2\n"},
      {"no numbers", "bare\n"},
      {"no key", "\t1 2 1 0 0 0 1 1 25 0 0\n"},
      {"the same word twice", good},
      {"doubled blanks", "gap\t1 2  1 0 0 0 1 1 25 0 0\n"},
  };
  for (const Case& c : cases) {
    WordHistory h;
    int dropped = 0;
    // Days and rounds are stored as distances back from the header: the 3 in "after" gives day
    // 20000 - 3 = 19997, and the 9 in "early" would reach below round 0 from round 5. The added
    // line break makes an empty line, which must not count as dropped, and "after" proves that
    // reading goes on past the damaged entry.
    ASSERT_TRUE(h.FromText("wh1 5 20000\n" + good + c.line + "\nafter\t1 1 1 0 0 3 0 2 26 1 0\tx\n", &dropped)) << c.name;
    EXPECT_EQ(dropped, 1) << c.name;
    EXPECT_EQ(h.size(), 2u) << c.name;
    EXPECT_EQ(h.Find("ok")->cleared, 1) << c.name;
    EXPECT_EQ(h.Find("after")->lastSeenDay, 19997) << c.name;
    EXPECT_EQ(h.RoundNumber(), 5u) << c.name;
  }
  // A newer version's header is read as far as it is known; its older entries are kept.
  WordHistory newer;
  int dropped = 0;
  // The version is judged per entry, not by the header alone: the version 1 entry survives under a
  // wh2 header, while the version 2 entry is dropped.
  EXPECT_TRUE(newer.FromText("wh2 5 20000 extra\n" + good + "x\t2 0\n", &dropped));
  EXPECT_EQ(newer.size(), 1u);
  EXPECT_EQ(dropped, 1);
  // Unreadable as a whole: nothing kept.
  for (const char* text : {"garbage", "wh1 five 20000\n", "wh\n", "wh0 1 1\n", "{\"json\":1}"}) {
    // Starts from a filled history to show that a failed read also clears what was there, the
    // round number included.
    WordHistory h = Sample();
    EXPECT_FALSE(h.FromText(text)) << text;
    EXPECT_EQ(h.size(), 0u) << text;
    EXPECT_EQ(h.RoundNumber(), 0u) << text;
  }
  WordHistory empty = Sample();
  EXPECT_TRUE(empty.FromText(""));
  EXPECT_EQ(empty.size(), 0u);
}

// Prefs is global, so each test gets its own memory store and takes it out again at the end.
struct HistoryStore : testing::Test {
  void SetUp() override { engine::Prefs::Install(std::make_shared<engine::MemoryStore>()); }
  void TearDown() override { engine::Prefs::Install(nullptr); }
};

TEST_F(HistoryStore, LoadKeepsWhatItCanAndLogsTheRestOnce) {
  PlayerInfo p;
  p.m_WordHistory = Sample();
  QOR::SavePlayerData(p);
  PlayerInfo q;
  QOR::LoadPlayerData(q, nullptr);
  EXPECT_EQ(q.m_WordHistory.ToText(), p.m_WordHistory.ToText());

  // Both lines are appended to a good text, so the three sample words must survive next to the 2
  // reported as dropped.
  engine::Prefs::SetString(WordHistory::saveKey, p.m_WordHistory.ToText() + "bad\t1 x\nnew\t9 1\n");
  {
    engine::LogCapture log;
    PlayerInfo r;
    QOR::LoadPlayerData(r, nullptr);
    EXPECT_EQ(r.m_WordHistory.size(), 3u);
    EXPECT_TRUE(log.Contains("2 damaged or newer entries dropped")) ;
  }
  engine::Prefs::SetString(WordHistory::saveKey, "not a history");
  engine::LogCapture log;
  PlayerInfo r;
  QOR::LoadPlayerData(r, nullptr);
  EXPECT_EQ(r.m_WordHistory.size(), 0u);
  // The unreadable text is kept under the backup key, so starting with an empty history does not
  // lose it.
  EXPECT_EQ(engine::Prefs::GetString(WordHistory::backupKey), "not a history");
  EXPECT_TRUE(log.Contains("word history under \"MorvaneWordHistory\" is not readable"));
}

// A store whose writes fail: what a failed write holds is kept by none of its keys.
class FailingStore : public engine::MemoryStore {
 public:
  bool fail = false;
  int batches = 0;
  // Counts the call before deciding, so a failed write shows in batches too. On failure the whole
  // batch is dropped without an error to the caller.
  void SetMany(const engine::StoreBatch& values) override {
    ++batches;
    if (!fail) MemoryStore::SetMany(values);
  }
};

TEST(HistorySave, TheHistoryGoesInTheRecordsOneWrite) {
  auto store = std::make_shared<FailingStore>();
  engine::Prefs::Install(store);
  PlayerInfo p;
  p._wordLevel = 300;
  p.m_WordHistory = Sample();
  QOR::SavePlayerData(p);
  // Record and history must share one SetMany call; written separately, one could be stored
  // without the other.
  EXPECT_EQ(store->batches, 1);
  store->fail = true;
  p._wordLevel = 301;
  p.m_WordHistory.At("later").dealt = 1;
  QOR::SavePlayerData(p);
  EXPECT_EQ(store->batches, 2);  // one write, and it failed: neither the level nor the history moved
  // A fresh object shows what the store holds: level 300 from the first save, although p itself is
  // already at 301.
  PlayerInfo q;
  QOR::LoadPlayerData(q, nullptr);
  EXPECT_EQ(q._wordLevel, 300);
  EXPECT_EQ(q.m_WordHistory.Find("later"), nullptr);
  engine::Prefs::Install(nullptr);
}

// Killed in the middle of saving, the file holds a record and a history of the same save.
TEST(HistorySave, KilledDuringSavesKeepsRecordAndHistoryTogether) {
  // The process id keeps test runs going on at the same time out of each other's directory.
  const auto dir = std::filesystem::temp_directory_path() / ("molbane-history-" + std::to_string(getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const std::string file = (dir / "prefs.sqlite").string();
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The child opens the database itself, after the fork, because an SQLite connection must not
    // be carried across one.
    engine::Prefs::Install(std::make_shared<platform::SqliteStore>(file));
    PlayerInfo p;
    for (int i = 1;; ++i) {
      // The pair count and the round number advance together, so every complete save holds two
      // equal numbers; a torn one would show, say, 120 beside 119. The i % 50 keeps the history at
      // 50 words or fewer however long the loop runs.
      p.m_DeletePairCount = i;
      p.m_WordHistory.NextRound();
      p.m_WordHistory.At("w" + std::to_string(i % 50)).dealt = static_cast<uint16_t>(i % 1000);
      QOR::SavePlayerData(p);
    }
  }
  // The child needs time for at least one complete save. SIGKILL cannot be caught, so it gets no
  // chance to finish or tidy up a write.
  usleep(200 * 1000);
  kill(child, SIGKILL);
  // Waits until the child is really gone, so that its hold on the file has ended before the parent
  // opens it.
  waitpid(child, nullptr, 0);
  engine::Prefs::Install(std::make_shared<platform::SqliteStore>(file));
  PlayerInfo q;
  QOR::LoadPlayerData(q, nullptr);
  // Without this check a child that never saved would pass the next one with 0 equal to 0.
  EXPECT_GT(q.m_DeletePairCount, 0);
  EXPECT_EQ(q.m_WordHistory.RoundNumber(), static_cast<uint32_t>(q.m_DeletePairCount));
  // The store is let go before its directory is deleted.
  engine::Prefs::Install(nullptr);
  std::filesystem::remove_all(dir);
}

}  // namespace
