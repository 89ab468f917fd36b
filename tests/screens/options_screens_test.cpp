// The lobby's options window and the windows it leads to, on the real main scene: the volume
// texts, the back key around options, help and notice, the help page hiding what is below it,
// the credits' scroll, and quitting after the record is saved.
#include <string>

#include "board/molbane.h"
#include "core/game_services.h"
#include "engine/kv_store.h"
#include "engine/os.h"
#include "engine/resources.h"
#include "engine/ui/canvas.h"
#include "screens/canvas_creadit.h"
#include "screens/canvas_help.h"
#include "screens/canvas_lobby.h"
#include "screens/canvas_message_base.h"
#include "screens/canvas_notice.h"
#include "screens/canvas_option.h"
#include "screens/main_scene_fixture.h"
#include "ui/confirm_windows.h"
#include "ui/floating_center_message.h"

namespace {

// Tests of the windows around the lobby. Buttons are clicked by calling their handlers, the back
// key goes through the input, and the waits are frames of the manual clock.
class OptionsScreens : public MainSceneTest {
 protected:
  void TearDown() override {
    // The quit setting belongs to the process, not to the world, so it is put back for the next
    // test before the base class clears the back-key stack and the time scale.
    engine::Os::SetCanQuit(false);
    MainSceneTest::TearDown();
  }
  static Canvas_Option& Options() { return *Canvas_Option::inst(); }
  // The newest confirmation window of that kind, or null.
  template <typename T>
  T* Confirm() {
    // Confirmation windows are made while the game runs, so they are looked for under all roots of
    // the world. Null is also how a test sees that a window has closed.
    std::vector<T*> all;
    for (const auto& root : world.Roots()) root->GetComponentsInChildren(all);
    return all.empty() ? nullptr : all.back();
  }
  // Clicks a confirmation window's button once it takes input, then lets it close.
  bool Click(ConfirmWindowBase* window, QOR::QorCustomButton* button) {
    // False for a null window or button, and when the window takes no input within a second. After
    // a click the window may be gone, so callers look it up again instead of keeping the pointer.
    if (!window || !button || !RunUntil([&] { return window->IsCanInput(); }, 1)) return false;
    button->OnPointClick();
    Run(0.5f);
    return true;
  }
  // Looks at what the UI would draw, which is not the same as IsShow(): under the help page the
  // lobby counts as shown and yet is not drawn.
  bool LobbyDrawn() {
    std::vector<engine::UiNode> nodes;
    engine::CollectUi(nodes);
    for (const auto& n : nodes)
      if (n.object == Canvas_Lobby::inst()->gameObject()) return true;
    return false;
  }
};

TEST_F(OptionsScreens, VolumeTextsAtHalfAndFull) {
  Options().Show();
  struct Case {
    float v;
    const char *bgm, *sfx;
  };
  // The two texts are spaced differently around the brackets and are compared to the last blank.
  // The volume is kept as a fraction, so 0.5 reads as 50%.
  for (const Case& c : {Case{0.5f, "BGM ( 50%  )", "SFX ( 50% ) "}, Case{1, "BGM ( 100%  )", "SFX ( 100% ) "},
                        Case{0, "BGM ( 0%  )", "SFX ( 0% ) "}}) {
    SCOPED_TRACE(c.v);
    // Setting the slider has to run its change handler, which writes both the text and the
    // player's record; nothing else here calls it.
    Options().Slider_Bgm->SetValue(c.v);  // as a drag would
    Options().Slider_Sfx->SetValue(c.v);
    EXPECT_EQ(Options().Text_BgmMsg->text, c.bgm);
    EXPECT_EQ(Options().Text_SfxMsg->text, c.sfx);
    EXPECT_FLOAT_EQ(gm->playerInfo._volume_Bgm, c.v);
    EXPECT_FLOAT_EQ(gm->playerInfo._volume_Sfx, c.v);
  }
}

TEST_F(OptionsScreens, BackKeyOrderAroundOptionsHelpAndNotice) {
  BackKey();
  ASSERT_TRUE(Options().IsShow()) << "the back key with nothing to close opens the options";
  EXPECT_EQ(world.timeScale, 0) << "the options pause the game";
  BackKey();
  // Closing takes some frames; only after them is the window gone and the time scale back at 1.
  Run(0.5f);
  EXPECT_FALSE(Options().IsShow());
  EXPECT_EQ(world.timeScale, 1);
  BackKey();
  EXPECT_TRUE(Options().IsShow()) << "pressed again in the lobby it opens them again";
  Run(0.5f);

  // To the help page and back: the next back key opens the options at once.
  Options().OnHelp();
  // Checked with no frame in between: the options have to step aside at once when they open
  // another window.
  EXPECT_FALSE(Options().IsShow());
  ASSERT_TRUE(Canvas_Help::inst()->IsShow());
  // This press may only close the help. If the options had left an entry on the back-key stack,
  // that entry could take this press or the next one, and the options would not open.
  BackKey();
  Run(0.5f);
  EXPECT_FALSE(Canvas_Help::inst()->IsShow());
  BackKey();
  EXPECT_TRUE(Options().IsShow());
  Run(0.5f);

  // To the notice (a confirmation window) and back: the same.
  Options().OnNotice();
  EXPECT_FALSE(Options().IsShow());
  ASSERT_NE(Confirm<Canvas_ConfirmWindow_Simple>(), nullptr);
  // A confirmation window does not take input from its first frame, so the back key waits for it.
  Run(0.5f);
  BackKey();
  Run(0.5f);
  EXPECT_EQ(Confirm<Canvas_ConfirmWindow_Simple>(), nullptr);
  BackKey();
  EXPECT_TRUE(Options().IsShow());
  // Only the options themselves are on the stack: the help, the notice and the earlier openings
  // have each removed their entry.
  EXPECT_EQ(QOR::QorEscControl::_Count(), 1);
}

TEST_F(OptionsScreens, HelpHidesTheLobbyAndTheBoardAndPausesUntilClosed) {
  ASSERT_TRUE(LobbyDrawn());
  Canvas_Help::inst()->Show();
  Run(0.5f);
  EXPECT_TRUE(Canvas_Lobby::inst()->IsShow()) << "the lobby stays shown";
  EXPECT_FALSE(LobbyDrawn()) << "but it is not drawn under the help page";
  // The board is hidden by a scale of 0 rather than by being switched off, so closing the help has
  // to set the scale back to 1.
  EXPECT_EQ(Molbane::inst()->gameObject()->transform.localScale.x, 0);
  EXPECT_EQ(world.timeScale, 0);
  EXPECT_FALSE(gm->playerInfo._isTutorial);
  // The way out by the page's own button; the back key is covered by the test above.
  Canvas_Help::inst()->Button_Back->OnPointClick();
  Run(0.5f);
  EXPECT_FALSE(Canvas_Help::inst()->IsShow());
  EXPECT_TRUE(LobbyDrawn());
  EXPECT_EQ(Molbane::inst()->gameObject()->transform.localScale.x, 1);
  EXPECT_EQ(world.timeScale, 1);
}

TEST_F(OptionsScreens, FortyCreditsScrollForFortySecondsAndTheBackKeyReturnsToTheLobby) {
  Canvas_Creadit& credits = *Canvas_Creadit::inst();
  engine::GameObject* content = credits.Rt_Content->gameObject();
  while (content->ChildCount() < 40) engine::Resources::Instantiate(content->Child(0), content);
  // The height is read next and depends on where the layout has put the copies, so frames have to
  // run first.
  Run(0.1f);  // the copies are in place
  ASSERT_EQ(content->ChildCount(), 40);
  const float height = credits.Rt_Content->RectSize().y;
  credits.Show();
  EXPECT_FALSE(Canvas_Lobby::inst()->IsShow());
  Run(20);
  // Half of the 40 seconds means half of the height. The margin of one percent is worth 0.4 s of
  // scrolling, about 23 frames.
  EXPECT_NEAR(credits.Rt_Content->anchoredPosition.y, height / 2, height * 0.01f);
  // While the text scrolls by itself the scroll view must not pull it back at its ends.
  EXPECT_EQ(credits.sr->movementType, engine::MovementType::Unrestricted);
  // 20 + 20.2 = 40.2 s, just past the end, so the position has stopped at the full height.
  Run(20.2f);
  EXPECT_NEAR(credits.Rt_Content->anchoredPosition.y, height, 1);
  EXPECT_EQ(credits.sr->movementType, engine::MovementType::Elastic) << "then the player may scroll";

  // A second showing starts the scroll again; the back key during it returns to the lobby.
  credits.Hide();
  credits.Show();
  // Five of the forty seconds: the scroll is still running when the back key comes.
  Run(5);
  BackKey();
  EXPECT_TRUE(RunUntil([] { return Canvas_Lobby::inst()->IsShow() && !Canvas_Creadit::inst()->IsShow(); }, 3));
  EXPECT_TRUE(gm->CurrentFlow() == QOR::GameFlow::Lobby);
}

TEST_F(OptionsScreens, CreditsButtonsOfTheLobbyAndTheOptionsFadeOverToTheCredits) {
  // The second pass starts from the lobby that the first one returned to, so it also shows that
  // the credits can be opened again.
  for (bool fromOptions : {false, true}) {
    SCOPED_TRACE(fromOptions);
    if (fromOptions) {
      Options().Show();
      Run(0.5f);
      Options().Button_Credit->OnPointClick();
    } else {
      Canvas_Lobby::inst()->Button_Creadit->OnPointClick();
    }
    EXPECT_TRUE(RunUntil([] { return Canvas_Creadit::inst()->IsShow(); }, 3));
    EXPECT_FALSE(Canvas_Lobby::inst()->IsShow());
    EXPECT_FALSE(Options().IsShow());
    Canvas_Creadit::inst()->OnClickClose();
    EXPECT_TRUE(RunUntil([] { return Canvas_Lobby::inst()->IsShow() && !Canvas_Creadit::inst()->IsShow(); }, 3));
    // Lets the return settle before the next way in is tried.
    Run(0.5f);
  }
}

TEST_F(OptionsScreens, QuitSavesTheRecordFirstAndIsHiddenWhereTheProgramCannotQuit) {
  Options().Show();
  EXPECT_FALSE(Options().Button_Quit->gameObject()->activeSelf()) << "this run cannot quit";
  // The button's visibility is decided when the window opens, so the options are closed and shown
  // again after the setting changes.
  Options().Hide();

  engine::Os::SetCanQuit(true);
  Options().Show();
  ASSERT_TRUE(Options().Button_Quit->gameObject()->activeSelf());
  Run(0.5f);
  // Changed in memory only. They can be in the store at the end only if the way to quitting has
  // saved them.
  gm->playerInfo._apple = 777;
  gm->playerInfo._wordLevel = 321;
  Options().Button_Quit->OnPointClick();
  auto* ask = Confirm<Canvas_ConfirmWindow_Simple_Small>();
  ASSERT_NE(ask, nullptr);
  EXPECT_EQ(ask->Text_Content->text, gm->GetText("Txid_QuitButtonConfirm"));
  // Cancel first: nothing is saved, nothing ends.
  ASSERT_TRUE(Click(ask, ask->Button_B));
  EXPECT_FALSE(engine::Os::QuitRequested());
  EXPECT_TRUE(Options().IsShow());
  Options().Button_Quit->OnPointClick();
  // The first question was closed by the cancel, so this is a new window and needs a new pointer.
  ask = Confirm<Canvas_ConfirmWindow_Simple_Small>();
  ASSERT_TRUE(Click(ask, ask->Button_A));
  // Quitting is only noted as a request, so the test can go on and read the store.
  EXPECT_TRUE(engine::Os::QuitRequested());
  // A fresh record filled from the store, not the game's copy in memory.
  QOR::PlayerInfo stored;
  QOR::LoadPlayerData(stored, nullptr);
  EXPECT_EQ(stored._apple, 777);
  EXPECT_EQ(stored._wordLevel, 321);
}

TEST_F(OptionsScreens, SaveShowsItsMessageAndTheTwoQuestionsDoWhatTheySay) {
  Options().Show();
  Run(0.5f);
  gm->playerInfo._apple = 55;
  Options().Button_Save->OnPointClick();
  QOR::PlayerInfo stored;
  QOR::LoadPlayerData(stored, nullptr);
  EXPECT_EQ(stored._apple, 55);
  EXPECT_TRUE(Options().IsShow()) << "the window stays open";

  int reads = 0;
  // Counts the calls in place of reading a file; the question must lead to exactly one.
  Game().readCustomFile = [&] { ++reads; };
  Options().Button_UserWords->OnPointClick();
  auto* words = Confirm<Canvas_ConfirmWindow_Simple>();
  ASSERT_NE(words, nullptr);
  EXPECT_EQ(words->Text_Content->text, gm->GetText("Txid_UserWordsReadInfo"));
  EXPECT_EQ(words->Button_B_Text->text, "Ready");
  // The button that says yes differs between windows: B here and for the rating, A for quitting.
  ASSERT_TRUE(Click(words, words->Button_B));
  EXPECT_EQ(reads, 1);

  Options().Button_Rating->OnPointClick();
  auto* rate = Confirm<Canvas_ConfirmWindow_Simple_Small>();
  ASSERT_NE(rate, nullptr);
  EXPECT_EQ(rate->Button_A_Text->text, "NO");
  ASSERT_TRUE(Click(rate, rate->Button_B));
  // Only the kind of request is checked, not what it opens.
  EXPECT_EQ(engine::Os::LastRequest().rfind("open ", 0), 0u) << engine::Os::LastRequest();
}

}  // namespace
