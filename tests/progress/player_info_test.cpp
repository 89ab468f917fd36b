// The save record: its stored form, defaults, the "Apple" key, score and level rules, the
// reward-video clock, and what happens to a record that cannot be read.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/kv_store.h"
#include "engine/log.h"
#include "platform/store/sqlite_store.h"
#include "progress/player_info.h"

namespace {
using QOR::PlayerInfo;

// Gives each test an empty in-memory store and a dictionary of 6000 words. The store and the two
// hooks are global state shared by all tests, so TearDown has to put them back. Some tests install
// hooks that capture their own locals by reference, and such a hook must not outlive the test
// body.
struct StoreFixture : testing::Test {
  void SetUp() override {
    engine::Prefs::Install(std::make_shared<engine::MemoryStore>());
    PlayerInfo::DictionarySize = [] { return 6000; };
  }
  void TearDown() override {
    engine::Prefs::Install(nullptr);
    PlayerInfo::DictionarySize = nullptr;
    PlayerInfo::Now = [] { return PlayerInfo::Clock::now(); };
  }
};

using PlayerInfoTest = StoreFixture;

TEST_F(PlayerInfoTest, FirstStartDefaults) {
  PlayerInfo p;
  bool loaded = false;
  QOR::LoadPlayerData(p, &loaded);
  EXPECT_TRUE(loaded);
  // Loading counts as a run: a new record starts at 0 and LoadPlayerData adds one, even when
  // nothing was stored.
  EXPECT_EQ(p._runCount, 1);
  EXPECT_EQ(p._apple, 100);
  EXPECT_EQ(p._wordLevel, 200);
  EXPECT_EQ(p._pvpInfo._elo, 1000);
  EXPECT_TRUE(p._isTutorial);
}

TEST_F(PlayerInfoTest, StoredFormHasTheMembersInOrderAndRoundTrips) {
  PlayerInfo p;
  p._apple = 42;
  p.SetScoreCur(9);
  p.m_Stage_Clear(4, 2);
  // A loss takes points from the starting 1000, so 30 leaves the 970 looked for in the text below.
  p._pvpInfo.Lose(30);
  const std::string text = p.ToJsonText();
  const engine::Json stored = p.ToJson();
  std::vector<std::string> keys;
  // The order of iteration is itself under test. If the JSON type sorted its keys, the comparison
  // with inOrder would fail although no member was missing.
  for (const auto& [key, value] : stored.items()) keys.push_back(key);
  const std::vector<std::string> inOrder = {
      "_verNumber", "_runCount", "_isTutorial", "_volume_Bgm", "_volume_Sfx", "_apple", "scoreBest",
      "scoreBestDirty", "scoreCur", "scoreLeaderBoardDirty", "_pvpInfo", "_IsPvpWating", "ScoreLast", "_wordLevel",
      "m_RewardVideo_TotalCount", "m_Stage_ClearInfo", "m_Stage_ClearInfoDirty", "m_Item_Search",
      "m_Item_InterMingle", "m_DeletePairCount", "m_DeleteContinuePairCount", "m_Learn_ReviewByHistory",
      "m_Learn_ReviewOffered", "m_Learn_ListeningTiles", "m_Learn_RoundTime"};
  EXPECT_EQ(keys, inOrder);
  // rfind with position 0 can match only at the very start, so this is a prefix check. The text is
  // also compact, with no spaces between members.
  EXPECT_EQ(text.rfind("{\"_verNumber\":\"1.02\",\"_runCount\":0,\"_isTutorial\":true,\"_volume_Bgm\":0.5,", 0), 0u) << text;
  EXPECT_NE(text.find("\"_pvpInfo\":{\"_elo\":970,\"_winCount\":0,\"_loseCount\":1},\"_IsPvpWating\":false"), std::string::npos);
  EXPECT_NE(text.find("\"m_Stage_ClearInfo\":[{\"m_LevelNumber\":4,\"m_ClearGrade\":2}]"), std::string::npos);
  EXPECT_NE(text.find("\"m_DeleteContinuePairCount\":0,\"m_Learn_ReviewByHistory\":false,"), std::string::npos);
  EXPECT_NE(text.find("\"m_Learn_RoundTime\":0}"), std::string::npos);
  QOR::SavePlayerData(p);
  PlayerInfo q;
  QOR::LoadPlayerData(q, nullptr);
  // The load raised q's run count by one, so the expected text comes from a copy of p with the
  // same increase. Comparing with p itself would fail on that member alone.
  EXPECT_EQ(q.ToJson().dump(), [&] { PlayerInfo r = p; r._runCount += 1; return r.ToJson().dump(); }());
}

// Every member is set away from its default, so a member that is written but not read back
// (or read into the wrong field) shows up as a default after the read.
TEST_F(PlayerInfoTest, EveryStoredMemberIsReadBack) {
  PlayerInfo p;
  p._verNumber = "2.5";
  p._runCount = 7;
  p._isTutorial = false;
  // Quarters are exact in binary, so the float comes back from its text unchanged and plain
  // equality works below.
  p._volume_Bgm = 0.25f;
  p._volume_Sfx = 0.75f;
  p._apple = 321;
  p.SetScoreCur(40);
  // Best and current score differ on purpose (90 and 40), so reading one into the other's field
  // would show.
  p.SetScoreBest(90);  // also raises both dirty flags
  p._pvpInfo = QOR::PvpInfo(1234, 5, 6);
  p._IsPvpWating = true;
  p.ScoreLast = 11;
  p._wordLevel = 4321;
  p.m_RewardVideo_TotalCount = 3;
  p.m_Stage_Clear(4, 2);
  p.m_Stage_Clear(9, 3);
  p.m_Item_Search = 12;
  p.m_Item_InterMingle = 13;
  p.m_DeletePairCount = 14;
  p.m_DeleteContinuePairCount = 15;
  p.m_Learn_ReviewByHistory = true;
  p.m_Learn_ReviewOffered = true;
  p.m_Learn_ListeningTiles = true;
  p.m_Learn_RoundTime = 3;

  const engine::Json defaults = PlayerInfo().ToJson(), set = p.ToJson();
  // Guards the test itself: a stored member added later but not set above fails here, instead of
  // passing the round trip unnoticed.
  for (const auto& [key, value] : defaults.items()) EXPECT_NE(set[key], value) << key << " is left at its default";

  PlayerInfo q;
  ASSERT_TRUE(q.FromJsonText(p.ToJsonText()));
  EXPECT_EQ(q._verNumber, "2.5");
  // FromJsonText only reads and leaves the run count at 7. The increase belongs to LoadPlayerData.
  EXPECT_EQ(q._runCount, 7);
  EXPECT_FALSE(q._isTutorial);
  EXPECT_EQ(q._volume_Bgm, 0.25f);
  EXPECT_EQ(q._volume_Sfx, 0.75f);
  EXPECT_EQ(q._apple, 321);
  EXPECT_EQ(q.ScoreBest(), 90);
  EXPECT_TRUE(q.ScoreBestDirty());
  EXPECT_EQ(q.ScoreCur(), 40);
  EXPECT_TRUE(q.scoreLeaderBoardDirty);
  EXPECT_EQ(q._pvpInfo._elo, 1234);
  EXPECT_EQ(q._pvpInfo._winCount, 5);
  EXPECT_EQ(q._pvpInfo._loseCount, 6);
  EXPECT_TRUE(q._IsPvpWating);
  EXPECT_EQ(q.ScoreLast, 11);
  EXPECT_EQ(q._wordLevel, 4321);
  EXPECT_EQ(q.m_RewardVideo_TotalCount, 3);
  ASSERT_EQ(q.m_Stage_ClearInfo.size(), 2u);
  EXPECT_EQ(q.m_Stage_ClearInfo[0].m_LevelNumber, 4);
  EXPECT_EQ(q.m_Stage_ClearInfo[0].m_ClearGrade, 2);
  EXPECT_EQ(q.m_Stage_ClearInfo[1].m_LevelNumber, 9);
  EXPECT_EQ(q.m_Stage_ClearInfo[1].m_ClearGrade, 3);
  EXPECT_TRUE(q.m_Stage_ClearInfoDirty);
  EXPECT_EQ(q.m_Item_Search, 12);
  EXPECT_EQ(q.m_Item_InterMingle, 13);
  EXPECT_EQ(q.m_DeletePairCount, 14);
  EXPECT_EQ(q.m_DeleteContinuePairCount, 15);
  EXPECT_TRUE(q.m_Learn_ReviewByHistory);
  EXPECT_TRUE(q.m_Learn_ReviewOffered);
  EXPECT_TRUE(q.m_Learn_ListeningTiles);
  // The stored number 3 set above corresponds to Untimed.
  EXPECT_EQ(q.RoundTime(), PlayerInfo::E_RoundTime::Untimed);
  EXPECT_EQ(q.ToJsonText(), p.ToJsonText());
}

TEST_F(PlayerInfoTest, AppleKeyWinsOverTheRecord) {
  PlayerInfo p;
  p._apple = 42;
  QOR::SavePlayerData(p);
  PlayerInfo fresh;
  QOR::LoadPlayerData(fresh, nullptr);
  EXPECT_EQ(fresh._apple, 42);  // no "Apple" key: the record's count
  p._apple = 77;
  // Writes only the separate key. The stored record still says 42, so the 77 loaded below can only
  // have come from that key.
  p._AppleSave();
  PlayerInfo later;
  QOR::LoadPlayerData(later, nullptr);
  EXPECT_EQ(later._apple, 77);
  EXPECT_TRUE(later.IsCanRewardVideo());  // the last watch is not stored
}

TEST_F(PlayerInfoTest, ScoreLevelItemsAndRating) {
  PlayerInfo p;
  p.SetScoreBest(7);
  // SetScoreBest has just raised both flags. They are cleared so that the checks below prove
  // SetScoreCur raises them again when 10 beats 7.
  p.SetScoreBestDirty(false);
  p.scoreLeaderBoardDirty = false;
  p.SetScoreCur(10);
  EXPECT_EQ(p.ScoreBest(), 10);
  EXPECT_TRUE(p.ScoreBestDirty());
  EXPECT_TRUE(p.scoreLeaderBoardDirty);
  p.SetScoreCur(5);
  EXPECT_EQ(p.ScoreBest(), 10);

  p._wordLevel = 6000;
  // The level stops at the dictionary size going up and at 1 going down, where 3 - 5 would give
  // -2.
  EXPECT_EQ(p._wordLevelUp(1), 6000);
  p._wordLevel = 3;
  EXPECT_EQ(p._wordLevelDown(5), 1);

  p.m_Stage_Clear(4, 2);
  p.m_Stage_ClearInfoDirty = false;
  // A worse grade for a stage already cleared changes nothing: the stored 2 stays and the dirty
  // flag is not raised.
  p.m_Stage_Clear(4, 1);
  EXPECT_EQ(p.m_Stage_ClearInfo[0].m_ClearGrade, 2);
  EXPECT_FALSE(p.m_Stage_ClearInfoDirty);

  // With no items in stock the call reports failure, and the count does not go below zero.
  EXPECT_FALSE(p.m_Item_Search_Conume(1));
  EXPECT_EQ(p.m_Item_Search, 0);

  QOR::PvpInfo pvp(20, 0, 0);
  pvp.Lose(30);
  // 20 - 30 would be -10. The rating stops at 0, but the loss is still counted.
  EXPECT_EQ(pvp._elo, 0);
  EXPECT_EQ(pvp._loseCount, 1);
}

TEST_F(PlayerInfoTest, RewardVideoBoundaries) {
  const auto t0 = PlayerInfo::Clock::now();
  PlayerInfo p;
  // Freezes the clock so that the watch is stamped at exactly t0 and the offsets below are exact.
  PlayerInfo::Now = [t0] { return t0; };
  p.m_RewardVideo_WatchSuccess();
  EXPECT_EQ(p.m_RewardVideo_TotalCount, 1);
  struct Case {
    double after;
    int remain;
    bool can;
  };
  // The wait is 60 seconds. At 59.9 the remaining 0.1 is rounded up to 1. At 60.0 nothing remains,
  // yet a video is still refused, because the time must be past the limit. At -5 the clock has
  // moved back, so the wait grows to 65.
  for (const Case c : {Case{59.9, 1, false}, Case{60.0, 0, false}, Case{60.5, 0, true}, Case{-5, 65, false}}) {
    PlayerInfo::Now = [t0, c] {
      // The cast is required because a duration in double does not convert implicitly to the
      // clock's integer ticks.
      return t0 + std::chrono::duration_cast<PlayerInfo::Clock::duration>(std::chrono::duration<double>(c.after));
    };
    EXPECT_EQ(p.m_RewardVideo_RemainTime(), c.remain) << c.after;
    EXPECT_EQ(p.IsCanRewardVideo(), c.can) << c.after;
  }
}

TEST_F(PlayerInfoTest, UnreadableRecordKeepsDefaultsAndIsBackedUp) {
  engine::Prefs::SetString(PlayerInfo::saveKey, "{\"_apple\": 5, \"_wordLev");  // truncated
  engine::LogCapture log;
  PlayerInfo p;
  QOR::LoadPlayerData(p, nullptr);
  // The 5 stands before the cut but is not used: text that does not parse is dropped as a whole.
  // The backup keeps it unchanged.
  EXPECT_EQ(p._apple, 100);
  EXPECT_EQ(engine::Prefs::GetString(PlayerInfo::backupKey), "{\"_apple\": 5, \"_wordLev");
  EXPECT_TRUE(log.Contains("not readable"));
  // A member of the wrong type leaves just that field alone.
  engine::Prefs::SetString(PlayerInfo::saveKey, R"({"_apple":"many","_wordLevel":321})");
  PlayerInfo q;
  QOR::LoadPlayerData(q, nullptr);
  EXPECT_EQ(q._apple, 100);
  EXPECT_EQ(q._wordLevel, 321);
}

TEST_F(PlayerInfoTest, EveryLoadKeepsTheLevelInsideTheDictionary) {
  struct Case {
    int dictionarySize;  // 0: the words could not be read
    // With a known dictionary the level is held between 1 and its size. With size 0 the upper
    // limit is dropped, since it would wipe out the progress, but the lower limit of 1 still
    // applies, so -5 becomes 1.
    int stored, loaded;
  };
  const Case cases[] = {{6000, 0, 1},      {6000, -5, 1},   {6000, INT32_MIN, 1}, {6000, 1, 1},
                        {6000, 6000, 6000}, {6000, 6001, 6000}, {6000, 321, 321},
                        {0, 321, 321},      {0, -5, 1}};  // a broken dictionary keeps the stored level
  for (const Case& c : cases) {
    PlayerInfo::DictionarySize = [&] { return c.dictionarySize; };
    engine::Prefs::SetString(PlayerInfo::saveKey, "{\"_wordLevel\":" + std::to_string(c.stored) + "}");
    PlayerInfo p;
    QOR::LoadPlayerData(p, nullptr);
    EXPECT_EQ(p._wordLevel, c.loaded) << "stored " << c.stored << " with " << c.dictionarySize << " words";
    // A later read (a cloud load) is held to the same range.
    p._wordLevel = 50;
    // The level was moved to 50 first, so a read that did nothing could not pass on the value left
    // by the load.
    ASSERT_TRUE(p.FromJsonText("{\"_wordLevel\":" + std::to_string(c.stored) + "}"));
    EXPECT_EQ(p._wordLevel, c.loaded);
  }
}

TEST(PlayerInfoStore, KilledDuringSavesLeavesAWholeRecord) {
  // The process id keeps test runs going on at the same time out of each other's files.
  const auto dir = std::filesystem::temp_directory_path() / ("molbane-save-" + std::to_string(getpid()));
  std::filesystem::remove_all(dir);
  const std::string file = (dir / "prefs.sqlite").string();
  {
    auto store = std::make_shared<platform::SqliteStore>(file);
    engine::Prefs::Install(store);
    PlayerInfo p;
    // Saved before the fork so that a record exists even if the child is killed before its first
    // write. The store is then released, because an SQLite connection must not be carried across a
    // fork.
    QOR::SavePlayerData(p);
    engine::Prefs::Install(nullptr);
  }
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    engine::Prefs::Install(std::make_shared<platform::SqliteStore>(file));
    PlayerInfo p;
    for (int i = 0;; ++i) {
      // Level and pair count both come from i, so values from two different saves would not match:
      // i = 5003 gives level 4 and count 5003. The level stays within 1 to 5000.
      p._wordLevel = i % 5000 + 1;
      p.m_DeletePairCount = i;
      QOR::SavePlayerData(p);
    }
  }
  usleep(150 * 1000);
  // SIGKILL cannot be caught, so the child gets no chance to finish a write or close its store.
  kill(child, SIGKILL);
  // Waits until the child is really gone, and its file locks with it, before the file is opened
  // again.
  waitpid(child, nullptr, 0);
  platform::SqliteStore store(file);
  const auto text = store.GetString(PlayerInfo::saveKey);
  ASSERT_TRUE(text);
  PlayerInfo q;
  EXPECT_TRUE(q.FromJsonText(*text)) << *text;
  EXPECT_EQ(q._wordLevel, q.m_DeletePairCount == 0 ? 200 : q.m_DeletePairCount % 5000 + 1);
}

}  // namespace
