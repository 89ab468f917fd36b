// Confirmation windows made from their templates: buttons shown by label or action, closing
// order under the back key, one action per click, and the one-button window's closes.
#include <gtest/gtest.h>

#include <string>

#include "engine/resources.h"
#include "ui/canvas_root.h"
#include "ui/confirm_windows.h"
#include "ui_fixture.h"

using engine::GameObject;

namespace {

constexpr float kOpen = 0.25f;  // a little more than the 0.2 s opening

// A weak reference turns false once its object is destroyed. Closed windows are checked through
// it, because the raw window pointer may no longer be used by then.
bool Alive(const engine::Weak<GameObject>& o) { return static_cast<bool>(o); }

TEST(ConfirmWindow, ButtonsAreShownByLabelOrAction) {
  struct Case {
    std::string name;
    bool hasAction;
    bool shown;
  };
  // A button is hidden only when it has neither label nor action. With an action and no label it
  // is shown with an empty text, so a forgotten label does not take the action away.
  const Case cases[] = {{"", false, false}, {"", true, true}, {"OK", false, true}, {"OK", true, true}};
  for (const Case& c : cases) {
    // A new world for each row keeps the previous row's window and its stopped time out of this
    // one.
    UiWorld ui;
    WindowAction act = c.hasAction ? WindowAction([] {}) : WindowAction();
    auto* w = Canvas_ConfirmWindow_Simple::GetNewWindow({.caption = "Caption", .message = "Message", .a = {c.name, act}});
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->Button_A->gameObject()->activeSelf(), c.shown) << "'" << c.name << "' action " << c.hasAction;
    EXPECT_FALSE(w->Button_B->gameObject()->activeSelf());
    if (c.shown) EXPECT_EQ(w->Button_A_Text->text, c.name);
    EXPECT_EQ(w->Text_Caption->text, "Caption");
  }
}

TEST(ConfirmWindow, BackKeyClosesTheNewestFirstAndResetsTheTimeScale) {
  UiWorld ui;
  ui.MakeRoot();
  auto* older = Canvas_ConfirmWindow_Simple_Small::GetNewWindow({.caption = "1", .message = "older", .a = {.label = "OK"}});
  auto* newer = Canvas_ConfirmWindow::GetNewWindow({.message = "newer", .a = {.label = "OK"}});
  engine::Weak<GameObject> a(older->gameObject()), b(newer->gameObject());
  // An open window stops game time, so the opening and closing steps that Run() waits for below
  // must go by real time.
  EXPECT_EQ(ui.world.timeScale, 0);
  ui.Run(kOpen);

  EXPECT_TRUE(UiWorld::BackKey());
  // The window still exists at this point: the back key just starts the closing, and the object
  // goes away during the next Run().
  EXPECT_FALSE(newer->IsCanInput());  // closing: input off
  EXPECT_FALSE(QOR::Canvas_Root::IsInteractable());
  ui.Run(kOpen);
  EXPECT_FALSE(Alive(b));
  EXPECT_TRUE(Alive(a));
  EXPECT_EQ(ui.world.timeScale, 1);  // although the older one is still open

  EXPECT_TRUE(UiWorld::BackKey());
  ui.Run(kOpen);
  EXPECT_FALSE(Alive(a));
  // Both windows must have left the back-key stack, or a later back key would reach one that is
  // already destroyed.
  EXPECT_EQ(QOR::QorEscControl::_Count(), 0);
}

TEST(ConfirmWindow, ClickAndBackKeyTogetherCallTheActionOnceAfterTheClose) {
  UiWorld ui;
  ui.MakeRoot();
  int calls = 0;
  bool closedFirst = false;
  // The scale is 0 while the window is open and goes back to 1 on closing, so reading it inside
  // the action shows which of the two came first.
  auto yes = [&] {
    ++calls;
    closedFirst = engine::Time::timeScale() == 1;  // the close step ran before
  };
  auto* w = Canvas_ConfirmWindow_Simple::GetNewWindow({.caption = "Quit", .message = "Sure?", .a = {"Yes", yes}, .b = {.label = "No"}});
  engine::Weak<GameObject> obj(w->gameObject());
  ui.Click(UiWorld::Centre(w->Button_A->gameObject()));  // still opening: ignored
  EXPECT_EQ(calls, 0);
  EXPECT_FALSE(QOR::Canvas_Root::IsInteractable());
  ui.Run(kOpen);
  EXPECT_TRUE(w->IsCanInput());

  ui.Click(UiWorld::Centre(w->Button_A->gameObject()));
  EXPECT_TRUE(UiWorld::BackKey());  // within the 0.2 s
  // Long enough for the click's close and a second one from the back key to have run out, so a
  // doubled action would show in the count.
  ui.Run(0.5f);
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(closedFirst);
  EXPECT_FALSE(Alive(obj));
  EXPECT_TRUE(QOR::Canvas_Root::IsInteractable());
  EXPECT_EQ(ui.world.timeScale, 1);
}

TEST(ConfirmWindow, HideAllTakesACopyOffTheStackWithoutResettingTheTimeScale) {
  UiWorld ui;
  auto* w = Canvas_ConfirmWindow_Simple::GetNewWindow({.message = "msg", .a = {.label = "OK"}});
  engine::Weak<GameObject> obj(w->gameObject());
  ui.Run(kOpen);
  // This path goes round the normal close: the copy is destroyed and leaves the stack within a
  // frame, but the scale stays at 0, where the back key would have set it to 1. Whoever calls
  // HideAll has to set the scale.
  QOR::Canvas_Root::HideAll.Invoke();
  ui.Step();
  EXPECT_EQ(QOR::QorEscControl::_Count(), 0);
  EXPECT_EQ(ui.world.timeScale, 0);
  EXPECT_FALSE(Alive(obj));
}

TEST(OneClickWindow, ClosesItselfInRealTimeAndRestoresTheOldScale) {
  UiWorld ui;
  ui.world.timeScale = 0.5f;
  auto* w = Canvas_OneClickWindow::GetNewWindow("Not ready", nullptr, 2, 1);
  engine::Weak<GameObject> obj(w->gameObject());
  EXPECT_EQ(ui.world.timeScale, 0);
  // The window closes after 2 seconds. It is still there at 1.9 and gone at 2.1, with the time
  // scale at 0 all along, so the countdown cannot be using game time.
  ui.Run(1.9f);
  EXPECT_TRUE(Alive(obj));
  ui.Run(0.2f);
  EXPECT_FALSE(Alive(obj));
  EXPECT_EQ(ui.world.timeScale, 0.5f);
}

TEST(OneClickWindow, WithoutAutoCloseItWaitsForAClickOrTheBackKey) {
  UiWorld ui;
  int clicked = 0;
  auto* w = Canvas_OneClickWindow::GetNewWindow("A", [&] { ++clicked; }, Canvas_OneClickWindow::kNoAutoDestroy, 0);
  engine::Weak<GameObject> a(w->gameObject());
  // Ten seconds are far beyond the 2 used above, so a window that ignored kNoAutoDestroy would be
  // gone by now.
  ui.Run(10);
  ASSERT_TRUE(Alive(a));
  ui.Click(UiWorld::Centre(w->Button_Content->gameObject()));
  EXPECT_EQ(clicked, 1);
  EXPECT_FALSE(Alive(a));
  EXPECT_EQ(ui.world.timeScale, 1);

  auto* w2 = Canvas_OneClickWindow::GetNewWindow("B", [&] { ++clicked; }, Canvas_OneClickWindow::kNoAutoDestroy, 0);
  engine::Weak<GameObject> b(w2->gameObject());
  EXPECT_TRUE(UiWorld::BackKey());
  // After the back key the object is checked one frame later, while the click above had removed it
  // by the time Click() returned.
  ui.Step();
  EXPECT_FALSE(Alive(b));
  EXPECT_EQ(clicked, 1);  // the back key never calls the action
  EXPECT_EQ(ui.world.timeScale, 1);
}

TEST(ConfirmWindowCaption, NegativeTimeScaleLeavesTheScaleAloneAndCloseRestoresIt) {
  UiWorld ui;
  ui.world.timeScale = 0.8f;
  int calls = 0;
  ConfirmWindowPara para;
  para.SetColor_OrangeTema();
  // The negative scale means that showing the window leaves game time running at 0.8. Just button
  // B is filled in, so A has neither label nor action and stays hidden.
  para.SetContent({.caption = "Notice", .message = "Hello", .b = {"OK", [&] { ++calls; }}, .timeScale = -1});
  auto* w = Canvas_ConfirmWindowCaption::GetNewInst();
  ASSERT_NE(w, nullptr);
  w->Show(para);
  EXPECT_EQ(ui.world.timeScale, 0.8f);
  EXPECT_FALSE(w->Button_A->gameObject()->activeSelf());
  EXPECT_EQ(w->Image_BackGround->color, (engine::Color{1, 0.9215686f, 0.01568627f, 1}));
  ui.Run(kOpen);
  // Changing the scale while the window is open tells the two possible results apart: closing must
  // bring back the 0.8 from when it was shown, not keep 0.3 or go to 1.
  ui.world.timeScale = 0.3f;
  ui.Click(UiWorld::Centre(w->Button_B->gameObject()));
  ui.Run(kOpen);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(ui.world.timeScale, 0.8f);
}

}  // namespace
