// The game-loop screens on the real main scene: the round clock on the play screen, the
// in-play pause, the hint price, the lobby's back key and the two result screens.
#include <string>

#include "board/molbane.h"
#include "screens/center_messages.h"
#include "core/rm.h"
#include "screens/canvas_fail.h"
#include "screens/canvas_lobby.h"
#include "screens/canvas_message_base.h"
#include "screens/canvas_play.h"
#include "screens/canvas_success.h"
#include "screens/main_scene_fixture.h"
#include "screens/screen_format.h"
#include "ui/floating_center_message.h"
#if __has_include("screens/canvas_option.h")
#include "screens/canvas_option.h"
// Set when the options screen is in the build; it decides what the lobby's back key is expected to
// do below.
#define HAVE_OPTION 1
#endif

// The round uses the player's level at the time of the call, so a test sets _wordLevel first. The
// play screen shows before the clock runs: tests that need a running round wait for PlayModeRun as
// well. False when the screen does not come within RunUntil's five seconds.
bool MainSceneTest::StartRound() {
  gm->EnterPlayMode(true, gm->playerInfo._wordLevel);
  return RunUntil([] { return Canvas_Play::inst()->IsShow(); });
}

namespace {

}  // namespace

TEST(ScreenFormat, TimesPercentsCommasAndPlaceholders) {
  // 188 = 3 * 60 + 8. Parts of a second are cut off, not rounded, so 59.9 stays at 00:59.
  EXPECT_EQ(Screens::MinutesSeconds(188), "03:08");
  EXPECT_EQ(Screens::MinutesSeconds(59.9f), "00:59");
  EXPECT_EQ(Screens::MinutesSeconds(0), "00:00");
  EXPECT_EQ(Screens::Percent(0.5f), "50%");
  EXPECT_EQ(Screens::Percent(1), "100%");
  EXPECT_EQ(Screens::Percent(0.333f), "33%");
  // An empty entry keeps its place between two commas, and blanks already there shrink to a single
  // one.
  EXPECT_EQ(Screens::SpaceCommas("사과,능금,,x"), "사과, 능금, , x");
  EXPECT_EQ(Screens::SpaceCommas("店,  買い物をする, x"), "店, 買い物をする, x");
  // A placeholder without an argument, or with no number in it, stays in the text as it is.
  EXPECT_EQ(Screens::FormatText("{0} / {1} {2} {x}", {"1", "3000"}), "1 / 3000 {2} {x}");
  EXPECT_EQ(Screens::Colored("shop", QOR::Palette::C_NaverCharRed), "<color=#FC8888>shop</color>");
}

TEST_F(MainSceneTest, RoundClockShowsTheRoundTimeAndStandsStillWhileThePauseIsOpen) {
  ASSERT_TRUE(StartRound());
  Canvas_Play* play = Canvas_Play::inst();
  // The full time stands on the screen before the round has begun to run.
  EXPECT_EQ(play->Text_RemainTime->text, "03:08");
  ASSERT_TRUE(RunUntil([] { return GM::state & QOR::PlayModeRun; }));
  Run(2.5f);
  // Two whole seconds have gone from the text after 2.5 s of play: 188 - 2 = 186, which is 03:06.
  EXPECT_EQ(play->Text_RemainTime->text, "03:06");

  BackKey();  // nothing on the back-key stack: the in-play options open
  Canvas_Option_Play* options = Canvas_Option_Play::inst();
  ASSERT_TRUE(options->IsShow());
  EXPECT_EQ(world.timeScale, 0);
  EXPECT_EQ(options->Text_BgmMsg->text, "BGM ( 50%  )");
  EXPECT_EQ(options->Text_SfxMsg->text, "SFX ( 50% ) ");
  // Kept as a number too, since the text alone would hide a drift of less than a second.
  const float remain = gm->sr->remainTime();
  Run(5);
  EXPECT_EQ(play->Text_RemainTime->text, "03:06");
  EXPECT_FLOAT_EQ(gm->sr->remainTime(), remain);

  BackKey();  // closes the options again
  // The window closes over some frames, and the time scale is checked once it is gone.
  ASSERT_TRUE(RunUntil([&] { return !options->IsShow(); }));
  EXPECT_EQ(world.timeScale, 1);
  BackKey();  // and the next press opens them anew
  EXPECT_TRUE(options->IsShow());
}

TEST_F(MainSceneTest, AHintCostsTwentyFiveApplesAndOnlyWhenTheBoardGivesOne) {
  ASSERT_TRUE(StartRound());
  Canvas_Play* play = Canvas_Play::inst();
  // A reference, so the apples set below are the ones the game counts.
  QOR::PlayerInfo& p = gm->playerInfo;

  // One apple short of the price: no charge and no hint.
  p._apple = 24;
  play->OnHint();
  EXPECT_EQ(p._apple, 24);
  EXPECT_TRUE(Molbane::inst()->hintList.empty());

  // Exactly the price is enough and leaves 0, which the play screen shows at once.
  p._apple = 25;
  play->OnHint();
  EXPECT_EQ(p._apple, 0);
  EXPECT_EQ(play->Text_Apple->text, "0");
  EXPECT_FALSE(Molbane::inst()->hintList.empty());

  p._apple = 25;
  play->OnHint();  // the hinted pair is still on the board: nothing is charged
  EXPECT_EQ(p._apple, 25);
}

TEST_F(MainSceneTest, BackKeyInTheLobbyWithAnEmptyStackOpensTheOptions) {
  ASSERT_TRUE(Canvas_Lobby::inst()->IsShow());
  // With anything on the stack the back key would go there instead of opening the options.
  ASSERT_EQ(QOR::QorEscControl::_Count(), 0);
  BackKey();
#ifdef HAVE_OPTION
  EXPECT_TRUE(Canvas_Option::inst()->IsShow());
#else
  EXPECT_EQ(CenterMessagesWith(gm->GetText("Txid_Ui_ComingSoon")), 1);
#endif
}

TEST_F(MainSceneTest, SuccessScreenShowsTheLevelGainedAndTheNewWord) {
  // Set before the round starts, since StartRound passes it on as the level to play.
  gm->playerInfo._wordLevel = 10;
  ASSERT_TRUE(StartRound());
  // Read while the round is still on, before the win moves the game along.
  const std::string word = gm->sr->_testWord._GetWordId(0);
  Molbane::inst()->usedItemCoords.clear();  // every pair removed
  Canvas_Success* success = Canvas_Success::inst();
  ASSERT_TRUE(RunUntil([&] { return success->IsShow(); }));
  // The new level comes first, then the old one with the gain: 10 + 1 = 11.
  EXPECT_EQ(success->Text_Title->text, "11 ( 10 <color=#B7FFA5> + 1</color>)");
  EXPECT_EQ(success->Text_TitleExplain->text, Screens::FormatText(gm->GetText("Txid_SuccessExplain"), {"1"}));
  EXPECT_EQ(success->Text_ResultWords->text.rfind("<color=#FC8888>" + word + "</color> : ", 0), 0u);
  EXPECT_FALSE(success->Button_Continue->gameObject()->activeSelf());  // buttons come at 0.75 s
  // 0.8 s is just past the moment the buttons come.
  Run(0.8f);
  EXPECT_TRUE(success->Button_Continue->gameObject()->activeSelf());

  BackKey();  // works like the home button
  EXPECT_TRUE(RunUntil([] { return Canvas_Lobby::inst()->IsShow(); }));
}

TEST_F(MainSceneTest, FailScreenNamesTheLostWordAndLocksTheBackKey) {
  gm->playerInfo._wordLevel = 7;
  ASSERT_TRUE(StartRound());
  const std::string word = gm->sr->_testWord._GetWordId(0);
  ASSERT_TRUE(RunUntil([] { return GM::state & QOR::PlayModeRun; }));
  gm->sr->_allowTime = 0;  // the time has run out
  Canvas_Fail* fail = Canvas_Fail::inst();
  ASSERT_TRUE(RunUntil([&] { return fail->IsShow(); }));
  // The number in brackets is still 7: a lost round does not raise the level.
  EXPECT_EQ(fail->Text_Title->text, "[7] " + word);
  EXPECT_EQ(fail->Text_TitleExplain->text, gm->GetText("Txid_FailExplain2"));
  EXPECT_EQ(QOR::QorEscControl::_LockState(), QOR::E_QorEscControl::Lock);

  BackKey();
  // The locked key must neither close this screen nor open the in-play options, as it would during
  // a round.
  Run(0.5f);
  EXPECT_TRUE(fail->IsShow());
  EXPECT_FALSE(Canvas_Option_Play::inst()->IsShow());
  fail->OnButton_Home();
  EXPECT_TRUE(RunUntil([] { return Canvas_Lobby::inst()->IsShow(); }));
  // Leaving has to take the lock off again, or the back key would stay dead in the lobby.
  EXPECT_EQ(QOR::QorEscControl::_LockState(), QOR::E_QorEscControl::Unlock);
}
