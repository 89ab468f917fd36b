// Full-screen advert cards on the real main scene: while an interstitial or a reward video is
// up the game stands still as under a phone's full-screen advert (no game time, no end of the
// round), the card's own timers still run on real time, and the back key belongs to the card.
#include <string>
#include <vector>

#include "integration/game_fixture.h"
#include "screens/canvas_message_base.h"
#include "services/ads.h"
#include "services/house_ads.h"
#include "ui/confirm_windows.h"
#include "ui/floating_center_message.h"
#if __has_include("screens/canvas_option.h")
#include "screens/canvas_option.h"
#define MOLBANE_TEST_HAVE_OPTION 1
#endif

using QOR::E_PlayResult;
using QOR::PlayerInfo;

namespace {

class AdvertCard : public GameFixture {
 protected:
  engine::GameObject* VideoCard() { return world->Find("Ads_HouseRewardVideo"); }
  engine::GameObject* Interstitial() { return world->Find("Ads_HouseInterstitial"); }
  bool CloseButtonShows(engine::GameObject* card) {
    auto* c = card ? card->GetComponent<QOR::HouseAdCard>() : nullptr;
    return c && c->Button_Close && c->Button_Close->gameObject()->activeInHierarchy();
  }

  // The play screen's apple button and the offer's "good": the video card is up on return.
  bool StartVideoFromAppleButton() {
    return Press("Button_Apple") && PressWhenReady("Button_A") && RunUntil([&] { return VideoCard() != nullptr; }, 1);
  }

  // Whether the lobby answered a back key: its options window, or the notice that they come.
  bool LobbyAnsweredBackKey() {
#ifdef MOLBANE_TEST_HAVE_OPTION
    if (Canvas_Option::inst() && Canvas_Option::inst()->IsShow()) return true;
#endif
    std::vector<FloatingCenterMessage*> banners;
    Canvas_MessageBase::inst()->gameObject()->GetComponentsInChildren(banners);
    const std::string soon = gm->GetText("Txid_Ui_ComingSoon");
    for (auto* b : banners)
      if (b->Text_Message && b->Text_Message->text.find(soon) != std::string::npos) return true;
    return false;
  }
};

// ---- game time under a card -------------------------------------------------------------------

TEST_F(AdvertCard, TheRoundClockStandsStillUnderAVideoStartedMidRoundAndRunsOnAfterIt) {
  ASSERT_TRUE(StartRoundFromLobby());
  Step(18);
  PlayerInfo& p = gm->playerInfo;
  const int apples = p._apple;
  Canvas_Play* play = Canvas_Play::inst();
  ASSERT_TRUE(StartVideoFromAppleButton());
  const float remain = gm->sr->remainTime();
  const std::string label = play->Text_RemainTime->text;
  EXPECT_EQ(world->timeScale, 0);

  Step(3);
  EXPECT_FLOAT_EQ(gm->sr->remainTime(), remain);
  EXPECT_EQ(play->Text_RemainTime->text, label);

  // The card counts its five seconds down on real time and goes; the clock has not moved.
  ASSERT_TRUE(RunUntil([&] { return VideoCard() == nullptr; }, 4));
  EXPECT_FLOAT_EQ(gm->sr->remainTime(), remain);
  EXPECT_EQ(world->timeScale, 1);
  ASSERT_TRUE(RunUntil([&] { return p._apple != apples; }, 1));
  EXPECT_EQ(p._apple, apples + PlayerInfo::_appleReward);
  Step(1.5f);
  EXPECT_NEAR(gm->sr->remainTime(), remain - 1.5f, 0.05f);
}

TEST_F(AdvertCard, ARoundCannotEndUnderAVideoCardAndEndsOnceItCloses) {
  struct Case {
    const char* name;
    bool boardEmptied;  // else the clock is down to its last two seconds
    E_PlayResult after;
  };
  const Case cases[] = {
      {"two seconds left", false, E_PlayResult::Fail},
      {"board emptied under the card", true, E_PlayResult::Success},
  };
  bool first = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (!first) Reboot();
    first = false;
    ASSERT_TRUE(StartRoundFromLobby());
    PlayerInfo& p = gm->playerInfo;
    const int apples = p._apple;
    gm->sr->_startTime = static_cast<float>(world->time()) - static_cast<float>(gm->sr->_allowTime - 2);
    ASSERT_TRUE(StartVideoFromAppleButton());
    ASSERT_GT(gm->sr->remainTime(), 1.5f);
    // Touches cannot reach the board through the card; the board may still lose its last pair
    // on its own, and that must wait for the card too.
    if (c.boardEmptied) Board().usedItemCoords.clear();

    ASSERT_TRUE(RunUntil([&] { return VideoCard() == nullptr; }, 7));
    EXPECT_EQ(gm->sr->_state, E_PlayResult::Continue);
    EXPECT_FALSE(Canvas_Fail::inst()->IsShow());
    EXPECT_FALSE(Canvas_Success::inst()->IsShow());

    Step(3);
    const bool won = c.after == E_PlayResult::Success;
    EXPECT_EQ(p._apple, apples + PlayerInfo::_appleReward + (won ? PlayerInfo::_appleSuccessReward : 0));
    EXPECT_EQ(gm->sr->_state, c.after);
    EXPECT_EQ(Canvas_Fail::inst()->IsShow(), !won);
    EXPECT_EQ(Canvas_Success::inst()->IsShow(), won);
  }
}

TEST_F(AdvertCard, AVideoOverThePausedOptionsLeavesThemPausedAndTheirCloseResumes) {
  ASSERT_TRUE(StartRoundFromLobby());
  ASSERT_TRUE(Press("Button_Option"));
  Canvas_Option_Play* options = Canvas_Option_Play::inst();
  ASSERT_TRUE(options->IsShow());
  const float remain = gm->sr->remainTime();
  ASSERT_TRUE(gm->OnWatchVideo(nullptr, nullptr));
  ASSERT_TRUE(RunUntil([&] { return VideoCard() == nullptr; }, 7));
  EXPECT_EQ(world->timeScale, 0);  // still the options' pause
  Step(1);
  EXPECT_FLOAT_EQ(gm->sr->remainTime(), remain);

  ASSERT_TRUE(PressWhenReady("Button_Close"));
  ASSERT_TRUE(RunUntil([&] { return !options->IsShow(); }, 2));
  EXPECT_EQ(world->timeScale, 1);
}

TEST_F(AdvertCard, AWindowThatLetsGoOfItsPauseUnderTheCardNeitherRunsTheClockNorFreezesItAfter) {
  // The thank-you window's video button closes the window and starts the video at once; the
  // window gives its pause back a moment later, under the card.
  ASSERT_TRUE(StartRoundFromLobby());
  Canvas_ConfirmWindow_Simple_DeveloperThank::GetNewWindow({.timeScale = 1});
  ASSERT_TRUE(PressWhenReady("Button_B"));
  ASSERT_NE(VideoCard(), nullptr);
  const float remain = gm->sr->remainTime();
  Step(1);
  EXPECT_EQ(world->timeScale, 0);
  EXPECT_FLOAT_EQ(gm->sr->remainTime(), remain);

  ASSERT_TRUE(RunUntil([&] { return VideoCard() == nullptr; }, 7));
  EXPECT_EQ(world->timeScale, 1);
  Step(1);
  EXPECT_NEAR(gm->sr->remainTime(), remain - 1, 0.05f);
}

// ---- the back key -------------------------------------------------------------------------

TEST_F(AdvertCard, BackKeyClosesTheLobbyInterstitialOnlyOnceItsCloseButtonShows) {
  ASSERT_TRUE(Canvas_Lobby::inst()->IsShow());
  gm->PlayInterStitial(false, 1);
  engine::GameObject* card = Interstitial();
  ASSERT_NE(card, nullptr);
  EXPECT_EQ(world->timeScale, 0);

  // Before its close button shows the card swallows the key, as often as it is pressed.
  ASSERT_FALSE(CloseButtonShows(card));
  BackKey();
  BackKey();
  EXPECT_EQ(Interstitial(), card);
  EXPECT_FALSE(LobbyAnsweredBackKey());

  // Its close button comes on real time although game time stands still.
  ASSERT_TRUE(RunUntil([&] { return CloseButtonShows(card); }, 2));
  BackKey();
  Frame();
  EXPECT_EQ(Interstitial(), nullptr);
  EXPECT_FALSE(LobbyAnsweredBackKey());
  EXPECT_EQ(world->timeScale, 1);

  // With the card gone the key is the lobby's again.
  BackKey();
  EXPECT_TRUE(LobbyAnsweredBackKey());
}

TEST_F(AdvertCard, BackKeyEndsAnUnfinishedVideoEarlyWithoutARewardInTheLobbyAndInARound) {
  for (bool inRound : {false, true}) {
    SCOPED_TRACE(inRound ? "round" : "lobby");
    if (inRound) {
      Reboot();
      ASSERT_TRUE(StartRoundFromLobby());
    }
    PlayerInfo& p = gm->playerInfo;
    const int apples = p._apple;
    int paid = 0;
    ASSERT_TRUE(gm->OnWatchVideo([&] { ++paid; }, nullptr));
    QOR::IADS_QOR* player = gm->GetRewardVideoPlayer();
    Step(2);
    BackKey();
    Frame();
    EXPECT_EQ(VideoCard(), nullptr);
    EXPECT_EQ(player->PlayVideoResult(), QOR::Fail_MiddleStop | QOR::Closed);
    EXPECT_EQ(paid, 0);
    EXPECT_EQ(p._apple, apples);
    EXPECT_EQ(p.m_RewardVideo_TotalCount, 0);
    // Nothing beneath the card took the key.
    if (inRound) EXPECT_FALSE(Canvas_Option_Play::inst()->IsShow());
    else EXPECT_FALSE(LobbyAnsweredBackKey());

    // The "nothing earned" notice is next on the stack, then the screen's own answer.
    auto notice = [&] { return world->FindObjectOfType<Canvas_OneClickWindow>(); };
    ASSERT_NE(notice(), nullptr);
    BackKey();
    Frame();
    EXPECT_EQ(notice(), nullptr);
    EXPECT_EQ(world->timeScale, 1);
    BackKey();
    if (inRound) EXPECT_TRUE(Canvas_Option_Play::inst()->IsShow());
    else EXPECT_TRUE(LobbyAnsweredBackKey());
  }
}

}  // namespace
