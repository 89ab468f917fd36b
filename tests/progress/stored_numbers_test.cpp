// Numbers of the save record that come from the store (an edited, damaged or very old record):
// each is read into its range, and the counters the game raises stop at the largest 32-bit
// value instead of wrapping to a negative one — in the record, on the board and in a round.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "board/board_play_fixture.h"
#include "engine/kv_store.h"
#include "engine/log.h"
#include "integration/game_fixture.h"
#include "progress/player_info.h"
#include "progress/saturating.h"

namespace {
using QOR::PlayerInfo;

struct StoredNumbers : testing::Test {
  void SetUp() override {
    engine::Prefs::Install(std::make_shared<engine::MemoryStore>());
    PlayerInfo::DictionarySize = nullptr;  // no upper bound on the level: only the 32-bit one
  }
  void TearDown() override { engine::Prefs::Install(nullptr); }
  static PlayerInfo Loaded(const std::string& record) {
    engine::Prefs::SetString(PlayerInfo::saveKey, record);
    PlayerInfo p;
    QOR::LoadPlayerData(p, nullptr);
    return p;
  }
};

TEST(Saturating, AddAndSubtractStopAtTheEndsOfTheRange) {
  struct Case {
    int32_t a, b, sum, diff;
  };
  const Case cases[] = {
      {2, 3, 5, -1},
      {INT32_MAX, 1, INT32_MAX, INT32_MAX - 1},
      {INT32_MAX - 2, 3, INT32_MAX, INT32_MAX - 5},
      {INT32_MIN, -1, INT32_MIN, INT32_MIN + 1},
      {0, INT32_MIN, INT32_MIN, INT32_MAX},  // 0 - INT32_MIN does not fit either
      {-1, INT32_MAX, INT32_MAX - 1, INT32_MIN},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(QOR::SaturatingAdd(c.a, c.b), c.sum) << c.a << " + " << c.b;
    EXPECT_EQ(QOR::SaturatingSub(c.a, c.b), c.diff) << c.a << " - " << c.b;
  }
}

// Every whole number of the record is a count, score, level, rating or grade: never negative,
// never past 2^31 - 1. Loaded at start-up (the run count is then raised by one, the level kept
// within the dictionary, which is unknown here).
TEST_F(StoredNumbers, EveryWholeNumberOfTheRecordIsHeldInItsRange) {
  struct Field {
    const char* name;
    std::function<int32_t(const PlayerInfo&)> get;
  };
  const Field fields[] = {
      {"_runCount", [](const PlayerInfo& p) { return p._runCount - 1; }},
      {"_apple", [](const PlayerInfo& p) { return p._apple; }},
      {"scoreBest", [](const PlayerInfo& p) { return p.ScoreBest(); }},
      {"scoreCur", [](const PlayerInfo& p) { return p.ScoreCur(); }},
      {"ScoreLast", [](const PlayerInfo& p) { return p.ScoreLast; }},
      {"m_RewardVideo_TotalCount", [](const PlayerInfo& p) { return p.m_RewardVideo_TotalCount; }},
      {"m_Item_Search", [](const PlayerInfo& p) { return p.m_Item_Search; }},
      {"m_Item_InterMingle", [](const PlayerInfo& p) { return p.m_Item_InterMingle; }},
      {"m_DeletePairCount", [](const PlayerInfo& p) { return p.m_DeletePairCount; }},
      {"m_DeleteContinuePairCount", [](const PlayerInfo& p) { return p.m_DeleteContinuePairCount; }},
  };
  struct Value {
    const char* stored;
    int32_t read;
  };
  const Value values[] = {
      {"-50", 0},
      {"-2147483649", 0},
      {"3000000000", INT32_MAX},
      {"18446744073709551516", INT32_MAX},  // wraps to -100 as a signed 64-bit value
      {"1e300", INT32_MAX},
      {"1234", 1234},
  };
  for (const Field& f : fields) {
    for (const Value& v : values) {
      if (std::string(f.name) == "_runCount" && v.read == INT32_MAX) continue;  // below
      const PlayerInfo p = Loaded(std::string("{\"") + f.name + "\":" + v.stored + "}");
      EXPECT_EQ(f.get(p), v.read) << f.name << " stored as " << v.stored;
    }
  }
  // Nested members follow the same rule.
  PlayerInfo p = Loaded(R"({"_pvpInfo":{"_elo":-7,"_winCount":18446744073709551516,"_loseCount":-1},
                           "m_Stage_ClearInfo":[{"m_LevelNumber":3000000000,"m_ClearGrade":-2}],
                           "_wordLevel":3000000000})");
  EXPECT_EQ(p._pvpInfo._elo, 0);
  EXPECT_EQ(p._pvpInfo._winCount, INT32_MAX);
  EXPECT_EQ(p._pvpInfo._loseCount, 0);
  EXPECT_EQ(p._pvpInfo._totalCount(), INT32_MAX);
  ASSERT_EQ(p.m_Stage_ClearInfo.size(), 1u);
  EXPECT_EQ(p.m_Stage_ClearInfo[0].m_LevelNumber, INT32_MAX);
  EXPECT_EQ(p.m_Stage_ClearInfo[0].m_ClearGrade, 0);
  EXPECT_EQ(p._wordLevel, INT32_MAX);
  // A number with a fraction is of another type: the field keeps its value.
  EXPECT_EQ(Loaded(R"({"_apple":2.5})")._apple, 100);
}

// The volumes are floats in [0, 1]. A value past float range once became infinity in memory
// and was written back as null, which no later start could read.
TEST_F(StoredNumbers, VolumesAreHeldToZeroToOneAndWrittenBackAsNumbers) {
  struct Case {
    const char* stored;
    float read;
  };
  const Case cases[] = {{"1e300", 1.0f}, {"-1e300", 0.0f}, {"3", 1.0f}, {"-0.5", 0.0f}, {"0.25", 0.25f}, {"1", 1.0f}};
  for (const Case& c : cases) {
    const PlayerInfo p = Loaded(std::string("{\"_volume_Bgm\":") + c.stored + ",\"_volume_Sfx\":" + c.stored + "}");
    EXPECT_EQ(p._volume_Bgm, c.read) << c.stored;
    EXPECT_EQ(p._volume_Sfx, c.read) << c.stored;
    const std::string text = p.ToJsonText();
    EXPECT_EQ(text.find("null"), std::string::npos) << text;
    PlayerInfo again;
    ASSERT_TRUE(again.FromJsonText(text));
    EXPECT_EQ(again._volume_Bgm, c.read);
  }
  // Not a number at all: the field keeps its value.
  EXPECT_EQ(Loaded(R"({"_volume_Bgm":null})")._volume_Bgm, 0.5f);
}

TEST_F(StoredNumbers, TheAppleKeyNeverGivesANegativeCount) {
  engine::Prefs::SetInt(PlayerInfo::appleKey, -50);
  PlayerInfo p;
  QOR::LoadPlayerData(p, nullptr);
  EXPECT_EQ(p._apple, 0);
  engine::Prefs::SetInt(PlayerInfo::appleKey, INT32_MAX);
  PlayerInfo q;
  QOR::LoadPlayerData(q, nullptr);
  EXPECT_EQ(q._apple, INT32_MAX);
}

// At the largest count the next raise keeps it there (in a sanitizer build a wrap aborts).
TEST_F(StoredNumbers, CountersAtTheLargestValueStayThereOnTheNextRaise) {
  PlayerInfo p = Loaded(R"({"_runCount":2147483647,"m_RewardVideo_TotalCount":2147483647,"_wordLevel":2147483647,
                           "_pvpInfo":{"_elo":2147483647,"_winCount":2147483647,"_loseCount":2147483647}})");
  EXPECT_EQ(p._runCount, INT32_MAX);
  p.m_RewardVideo_WatchSuccess();
  EXPECT_EQ(p.m_RewardVideo_TotalCount, INT32_MAX);
  EXPECT_EQ(p._wordLevelUp(1), INT32_MAX);
  EXPECT_EQ(p._wordLevelDown(INT32_MIN), INT32_MAX);
  p._pvpInfo.Win(1);
  EXPECT_EQ(p._pvpInfo._elo, INT32_MAX);
  EXPECT_EQ(p._pvpInfo._winCount, INT32_MAX);
  p._pvpInfo.Lose(INT32_MIN);
  EXPECT_EQ(p._pvpInfo._elo, INT32_MAX);
  EXPECT_EQ(p._pvpInfo._loseCount, INT32_MAX);
  // The saved record reads back the same.
  QOR::SavePlayerData(p);
  EXPECT_EQ(Loaded(engine::Prefs::GetString(PlayerInfo::saveKey))._runCount, INT32_MAX);
}

// ---- the board's counters ----------------------------------------------------------------------

using BoardCounters = PlayFixture;

TEST_F(BoardCounters, ARemovedPairAtTheLargestCountsKeepsThem) {
  player.m_DeletePairCount = INT32_MAX;
  player.SetScoreCur(INT32_MAX);
  BlankBoard();
  BoardItemWord* a = Tile(1, 1, 0, true);
  BoardItemWord* b = Tile(2, 1, 0, false);
  Tile(1, 5, 1, true);
  Tile(2, 5, 1, false);
  Touch(a);
  Touch(b);
  for (int i = 0; i < 60 && a->m_State != E_BoardItemState::Empty; ++i) Frame();
  ASSERT_EQ(a->m_State, E_BoardItemState::Empty);
  EXPECT_EQ(player.m_DeletePairCount, INT32_MAX);
  EXPECT_EQ(player.ScoreCur(), INT32_MAX);
  EXPECT_EQ(player.ScoreBest(), INT32_MAX);
}

// ---- a whole round ----------------------------------------------------------------------------

class LargestApples : public GameFixture {
 protected:
  void SetUp() override {}
};

TEST_F(LargestApples, AWonRoundAndAWatchedVideoKeepTheLargestAppleCount) {
  store->SetString(PlayerInfo::saveKey, R"({"_apple":2147483646,"scoreCur":2147483647,"m_DeletePairCount":2147483647})");
  Boot();
  PlayerInfo& p = gm->playerInfo;
  ASSERT_EQ(p._apple, INT32_MAX - 1);
  ASSERT_TRUE(StartRoundFromLobby());
  ASSERT_TRUE(ClearBoardByTouch());
  ASSERT_TRUE(RunUntil([&] { return Canvas_Success::inst()->IsShow(); }));
  EXPECT_EQ(p._apple, INT32_MAX);
  EXPECT_EQ(store->GetInt(PlayerInfo::appleKey), INT32_MAX);
  EXPECT_EQ(p.ScoreCur(), INT32_MAX);
  EXPECT_EQ(p.m_DeletePairCount, INT32_MAX);
  const auto record = StoredRecord();
  ASSERT_TRUE(record && record->is_object());
  EXPECT_EQ((*record)["_apple"].get<int64_t>(), INT32_MAX);

  // The next round's apple button pays a watched video on top.
  ASSERT_TRUE(PressWhenReady("Button_Continue"));
  ASSERT_TRUE(RunUntil([&] { return gm->CurrentFlow() == QOR::GameFlow::Round; }));
  ASSERT_TRUE(PressWhenReady("Button_Apple"));
  ASSERT_TRUE(PressWhenReady("Button_A"));
  ASSERT_TRUE(RunUntil([&] { return world->Find("Ads_HouseRewardVideo") != nullptr; }, 1));
  ASSERT_TRUE(RunUntil([&] { return p.m_RewardVideo_TotalCount == 1; }, 7));  // watched to the end
  Frame();
  EXPECT_EQ(p._apple, INT32_MAX);
  EXPECT_EQ(store->GetInt(PlayerInfo::appleKey), INT32_MAX);
}

}  // namespace
