// The game loop end to end on the real main scene: rounds won by touch and lost on time, the
// round clock, hints, reward videos and interstitials, the lobby's back key and the start-up
// clamp of a stored level.
#include <chrono>
#include <string>
#include <vector>

#include "integration/game_fixture.h"
#include "screens/center_messages.h"
#include "screens/canvas_message_base.h"
#include "services/ads.h"
#include "services/house_ads.h"
#include "ui/floating_center_message.h"
#if __has_include("screens/canvas_option.h")
#include "screens/canvas_option.h"
#define MOLBANE_TEST_HAVE_OPTION 1
#endif

using QOR::E_PlayResult;
using QOR::PlayerInfo;
using std::chrono::seconds;

namespace {

using GameLoop = GameFixture;

// ---- rounds ---------------------------------------------------------------------------------

TEST_F(GameLoop, ClearingTheBoardRaisesTheLevelPaysThreeApplesAndSavesAtOnce) {
  PlayerInfo& p = gm->playerInfo;
  const int level = p._wordLevel, apples = p._apple;
  ASSERT_TRUE(StartRoundFromLobby());
  ASSERT_FALSE(Board().usedItemCoords.empty());
  auto savedLevel = [&] {
    auto r = StoredRecord();
    return r && r->is_object() && r->contains("_wordLevel") ? (*r)["_wordLevel"].get<int>() : -1;
  };

  ASSERT_TRUE(ClearBoardByTouch());
  const double cleared = world->time();
  Canvas_Success* success = Canvas_Success::inst();
  // The won level is in the store before the success screen opens: a quit now loses nothing.
  ASSERT_TRUE(RunUntil([&] { return savedLevel() == level + 1; }, 2 * kFrame + 1e-3));
  EXPECT_FALSE(success->IsShow());
  ASSERT_TRUE(RunUntil([&] { return success->IsShow(); }));
  const double shown = world->time();
  // The loop notices the empty board in the next pass at the latest, then waits 0.5 s.
  EXPECT_GE(shown - cleared, 0.5 - 1e-3);
  EXPECT_LE(shown - cleared, 0.5 + 2 * kFrame + 1e-3);
  EXPECT_EQ(gm->sr->_state, E_PlayResult::Success);
  EXPECT_EQ(p._wordLevel, level + 1);
  EXPECT_EQ(p._apple, apples + 3);
  EXPECT_EQ(store->GetInt(PlayerInfo::appleKey), apples + 3);  // the apples are stored at once
  EXPECT_FALSE(Canvas_Fail::inst()->IsShow());

  EXPECT_EQ((*StoredRecord())["_apple"].get<int>(), apples + 3);
  // The screen's own save comes with its buttons, 0.75 s after it opens.
  ASSERT_TRUE(RunUntil([&] { return success->Button_Continue->gameObject()->activeSelf(); }, 2));
  const double buttons = world->time();
  EXPECT_GE(buttons - shown, 0.75 - 1e-3);
  EXPECT_LE(buttons - shown, 0.75 + kFrame + 1e-3);
  EXPECT_EQ(savedLevel(), level + 1);

  // Continue deals the next round at the new level.
  ASSERT_TRUE(PressWhenReady("Button_Continue"));
  ASSERT_TRUE(RunUntil([&] { return gm->CurrentFlow() == QOR::GameFlow::Round; }));
  EXPECT_EQ(gm->sr->_state, E_PlayResult::Continue);
  EXPECT_EQ(gm->sr->_testWord._GetWordId(0), GM::sheetMyDic->arr[static_cast<size_t>(level)].id);
}

TEST_F(GameLoop, RunningOutOfTimeLosesAndChangesNothingWithTheBackKeyLocked) {
  PlayerInfo& p = gm->playerInfo;
  const int level = p._wordLevel, apples = p._apple;
  ASSERT_TRUE(StartRoundFromLobby());
  gm->sr->_startTime -= 186;  // two seconds of the round left
  Canvas_Fail* fail = Canvas_Fail::inst();
  Step(1.5f);
  EXPECT_FALSE(fail->IsShow());
  ASSERT_TRUE(RunUntil([&] { return fail->IsShow(); }, 2));
  EXPECT_EQ(gm->sr->_state, E_PlayResult::Fail);
  EXPECT_FALSE(Canvas_Success::inst()->IsShow());
  EXPECT_FALSE(Board().usedItemCoords.empty());
  EXPECT_EQ(p._wordLevel, level);
  EXPECT_EQ(p._apple, apples);

  EXPECT_EQ(QOR::QorEscControl::_LockState(), QOR::E_QorEscControl::Lock);
  const int stacked = QOR::QorEscControl::_Count();
  BackKey();
  Step(0.5f);
  EXPECT_TRUE(fail->IsShow());
  EXPECT_FALSE(Canvas_Option_Play::inst()->IsShow());
  EXPECT_EQ(QOR::QorEscControl::_Count(), stacked);

  auto record = StoredRecord();  // saved by the fail screen, unchanged
  ASSERT_TRUE(record && record->is_object());
  EXPECT_EQ((*record)["_wordLevel"].get<int>(), level);
  EXPECT_EQ((*record)["_apple"].get<int>(), apples);

  ASSERT_TRUE(PressWhenReady("Button_Home"));
  ASSERT_TRUE(RunUntil([] { return Canvas_Lobby::inst()->IsShow(); }));
  EXPECT_EQ(QOR::QorEscControl::_LockState(), QOR::E_QorEscControl::Unlock);
}

TEST_F(GameLoop, BoardClearedInTheFrameTheTimeRunsOutIsASuccess) {
  const int level = gm->playerInfo._wordLevel;
  ASSERT_TRUE(StartRoundFromLobby());
  touch.pauseSeconds = 0.05f;
  StageResult& sr = *gm->sr;
  for (float t = 0; t < 120 && !Board().usedItemCoords.empty(); t += kFrame) TouchFrame();
  ASSERT_TRUE(Board().usedItemCoords.empty());
  // The round loop sees the empty board in its next pass; make that the pass in which the
  // clock reaches zero.
  ASSERT_EQ(sr._state, E_PlayResult::Continue) << "the loop saw the empty board in the frame it emptied";
  sr._startTime = static_cast<float>(world->time() + kFrame / 2) - static_cast<float>(sr._allowTime);
  ASSERT_GT(sr.remainTime(), 0);
  Frame();
  EXPECT_EQ(sr.remainTime(), 0);
  EXPECT_EQ(sr._state, E_PlayResult::Success);
  Step(1);
  EXPECT_TRUE(Canvas_Success::inst()->IsShow());
  EXPECT_FALSE(Canvas_Fail::inst()->IsShow());
  EXPECT_EQ(gm->playerInfo._wordLevel, level + 1);
}

TEST_F(GameLoop, RoundClockStartsAtThreeOhEightAndStandsStillWhileTheOptionsAreOpen) {
  ASSERT_TRUE(PressWhenReady("Button_Play"));
  Canvas_Play* play = Canvas_Play::inst();
  ASSERT_TRUE(RunUntil([&] { return play->IsShow(); }));
  EXPECT_EQ(play->Text_RemainTime->text, "03:08");
  ASSERT_TRUE(RunUntil([&] { return gm->CurrentFlow() == QOR::GameFlow::Round; }));
  Step(2);

  ASSERT_TRUE(Press("Button_Option"));
  Canvas_Option_Play* options = Canvas_Option_Play::inst();
  ASSERT_TRUE(options->IsShow());
  EXPECT_EQ(world->timeScale, 0);
  const float remain = gm->sr->remainTime();
  const std::string label = play->Text_RemainTime->text;
  Step(5);
  EXPECT_FLOAT_EQ(gm->sr->remainTime(), remain);
  EXPECT_EQ(play->Text_RemainTime->text, label);

  ASSERT_TRUE(PressWhenReady("Button_Close"));
  ASSERT_TRUE(RunUntil([&] { return !options->IsShow(); }, 2));
  EXPECT_EQ(world->timeScale, 1);
  Step(1.5f);
  EXPECT_NEAR(gm->sr->remainTime(), remain - 1.5f, 0.2f);
}

TEST_F(GameLoop, AHintCostsTwentyFiveApplesOnceWhileItsPairIsMarked) {
  ASSERT_TRUE(StartRoundFromLobby());
  PlayerInfo& p = gm->playerInfo;
  Canvas_Play* play = Canvas_Play::inst();
  struct Case {
    int apples, applesAfter;
    size_t marked;
  };
  const Case cases[] = {
      {24, 24, 0},  // too few: refused
      {25, 0, 2},   // one pair marked
      {50, 50, 2},  // that pair is still marked: no second hint, no charge
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.apples);
    p._apple = c.apples;
    ASSERT_TRUE(PressWhenReady("Button_Hint"));
    EXPECT_EQ(p._apple, c.applesAfter);
    EXPECT_EQ(Board().hintList.size(), c.marked);
  }
  EXPECT_EQ(play->Text_Apple->text, "0");  // written by the paid hint
  EXPECT_EQ(store->GetInt(PlayerInfo::appleKey), 0);
}

// ---- adverts --------------------------------------------------------------------------------

TEST_F(GameLoop, RewardVideoNeedsSixtyWholeSecondsSinceTheLastOne) {
  PlayerInfo& p = gm->playerInfo;
  struct Case {
    int since;
    bool allowed;
  };
  for (const Case c : {Case{59, false}, Case{60, true}}) {
    SCOPED_TRACE(c.since);
    p.m_RewardVideo_LastWatchTime = wallClock - seconds(c.since);
    EXPECT_EQ(gm->IsCanRewardAD(), c.allowed);
    EXPECT_EQ(gm->OnWatchVideo(nullptr, nullptr), c.allowed);
    EXPECT_EQ(world->Find("Ads_HouseRewardVideo") != nullptr, c.allowed);
    if (!c.allowed) {
      EXPECT_EQ(world->timeScale, 0);  // the not-ready notice is up
      ASSERT_TRUE(PressWhenReady("Button_Content"));
      EXPECT_EQ(world->timeScale, 1);
    }
  }
}

TEST_F(GameLoop, ACancelledVideoPaysNothingRestartsTheWaitAndLeavesNoFlagsForTheNext) {
  PlayerInfo& p = gm->playerInfo;
  const int apples = p._apple;
  int paid = 0, failed = 0;
  QOR::IADS_QOR* player = gm->GetRewardVideoPlayer();
  ASSERT_NE(player, nullptr);

  ASSERT_TRUE(gm->OnWatchVideo([&] { ++paid; }, [&] { ++failed; }));
  EXPECT_EQ(player->PlayVideoResult(), QOR::Playing);
  Step(2);
  ASSERT_TRUE(Press("Button_Close"));  // the card's close, before its five seconds
  Frame();
  EXPECT_EQ(player->PlayVideoResult(), QOR::Fail_MiddleStop | QOR::Closed);
  EXPECT_EQ(world->Find("Ads_HouseRewardVideo"), nullptr);
  EXPECT_EQ(paid, 0);
  EXPECT_EQ(p._apple, apples);
  EXPECT_EQ(p.m_RewardVideo_TotalCount, 0);
  EXPECT_EQ(p.m_RewardVideo_RemainTime(), 60);  // the wait starts again
  ASSERT_TRUE(PressWhenReady("Button_Content"));  // "nothing earned" notice: its click is the fail action
  RunUntil([&] { return failed > 0; }, 1);
  EXPECT_EQ(failed, 1);

  wallClock += seconds(59);
  EXPECT_FALSE(gm->IsCanRewardAD());
  wallClock += seconds(1);
  ASSERT_TRUE(gm->OnWatchVideo([&] { ++paid; }, [&] { ++failed; }));
  EXPECT_EQ(player->PlayVideoResult(), QOR::Playing);  // nothing of the cancelled one
  Step(4.5f);
  EXPECT_EQ(paid, 0);
  EXPECT_FALSE(QOR::HasFlag(player->PlayVideoResult(), QOR::Closed));
  ASSERT_TRUE(RunUntil([&] { return paid > 0; }, 2));
  EXPECT_EQ(player->PlayVideoResult(), QOR::Success | QOR::Closed);
  EXPECT_EQ(paid, 1);
  EXPECT_EQ(failed, 1);
  EXPECT_EQ(p.m_RewardVideo_TotalCount, 1);
  EXPECT_EQ(p.m_RewardVideo_RemainTime(), 60);
}

TEST_F(GameLoop, AWatchedVideoFromThePlayScreensAppleButtonPaysAHundredApples) {
  ASSERT_TRUE(StartRoundFromLobby());
  PlayerInfo& p = gm->playerInfo;
  const int apples = p._apple;
  ASSERT_TRUE(Press("Button_Apple"));
  ASSERT_TRUE(PressWhenReady("Button_A"));  // the offer's "good"
  ASSERT_TRUE(RunUntil([&] { return world->Find("Ads_HouseRewardVideo") != nullptr; }, 1));
  EXPECT_EQ(p._apple, apples);
  ASSERT_TRUE(RunUntil([&] { return p._apple != apples; }, 7));
  EXPECT_EQ(p._apple, apples + 100);
  EXPECT_EQ(Canvas_Play::inst()->Text_Apple->text, std::to_string(apples + 100));
  EXPECT_EQ(store->GetInt(PlayerInfo::appleKey), apples + 100);
  Step(1);
  EXPECT_EQ(world->Find("Ads_HouseRewardVideo"), nullptr);
  EXPECT_EQ(world->timeScale, 1);
}

TEST_F(GameLoop, InterstitialGateShowsAboutThreeInFourAndHonoursTheVideoInterval) {
  auto card = [&] { return world->Find("Ads_HouseInterstitial"); };
  int shown = 0;
  for (int i = 0; i < 400; ++i) {
    gm->PlayInterStitial(false, 0.75f);
    if (engine::GameObject* c = card()) {
      ++shown;
      c->GetComponent<QOR::HouseAdCard>()->Close();
    }
    Frame();
  }
  EXPECT_NEAR(shown, 300, 30);  // binomial(400, 0.75): sd 8.7
  EXPECT_EQ(card(), nullptr);

  // With the video interval asked for, a video watched just now holds the interstitial back.
  gm->playerInfo.m_RewardVideo_LastWatchTime = wallClock;
  gm->PlayInterStitial(true, 1);
  EXPECT_EQ(card(), nullptr);
  gm->PlayInterStitial(false, 1);
  EXPECT_NE(card(), nullptr);
}

// ---- lobby and start-up ---------------------------------------------------------------------

TEST_F(GameLoop, BackKeyInTheLobbyWithNothingToCloseOpensTheOptionsEvenWhenLocked) {
  ASSERT_TRUE(Canvas_Lobby::inst()->IsShow());
  for (bool locked : {false, true}) {
    SCOPED_TRACE(locked);
    QOR::QorEscControl::_Clear();
    if (locked) QOR::QorEscControl::_Lock(4242);
    BackKey();
#ifdef MOLBANE_TEST_HAVE_OPTION
    EXPECT_TRUE(Canvas_Option::inst()->IsShow());
    Canvas_Option::inst()->Hide();
#else
    // No options screen yet: the lobby says it is coming.
    EXPECT_EQ(CenterMessagesWith(gm->GetText("Txid_Ui_ComingSoon")), 1);
    Step(3);  // the message goes
    EXPECT_EQ(CenterMessagesWith(gm->GetText("Txid_Ui_ComingSoon")), 0);
#endif
    Frame();
  }
}

class GameStart : public GameFixture {
 protected:
  void SetUp() override {}
};

TEST_F(GameStart, AStoredLevelOutsideTheDictionaryIsClampedIntoIt) {
  Boot();
  const int size = static_cast<int>(GM::sheetMyDic->arr.size());
  ASSERT_GT(size, 1);
  struct Case {
    int stored, loaded;
  };
  for (const Case c : {Case{0, 1}, Case{-5, 1}, Case{size, size}, Case{size + 1, size}, Case{1000000, size}}) {
    SCOPED_TRACE(c.stored);
    store->SetString(PlayerInfo::saveKey, "{\"_wordLevel\": " + std::to_string(c.stored) + "}");
    Reboot();
    EXPECT_EQ(gm->playerInfo._wordLevel, c.loaded);
  }
  // The last word is dealt, not an empty board.
  ASSERT_TRUE(StartRoundFromLobby());
  EXPECT_EQ(gm->sr->_testWord._GetWordId(0), GM::sheetMyDic->arr.back().id);
  EXPECT_FALSE(Board().usedItemCoords.empty());
}

}  // namespace
