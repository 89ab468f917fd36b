// The custom button, the fade layer, centre messages, flying items and the layout helpers:
// everything here runs in real time, so most cases hold the time scale at 0.
#include <gtest/gtest.h>

#include <string>

#include "engine/resources.h"
#include "engine/ui/graphic.h"
#include "engine/world2d/camera.h"
#include "ui/canvas_fade.h"
#include "ui/floating_center_message.h"
#include "ui/item_move_to_ui.h"
#include "ui/layout_helpers.h"
#include "ui/qor_custom_button.h"
#include "ui_fixture.h"

using engine::GameObject;
using engine::Vec3;

namespace {

// A 300 x 140 button on a canvas of its own, with its "Bg" image at `bgScale`.
struct ButtonOnCanvas {
  GameObject* btnObj;
  GameObject* bg;
  QOR::QorCustomButton* button;
};
// Needs a live UiWorld, since the objects are created in the current world. The button component
// is added last, when its "Bg" child already exists at its rest scale.
ButtonOnCanvas MakeButton(Vec3 bgScale) {
  GameObject* canvas = GameObject::Create("Canvas");
  canvas->AddComponent<engine::RectTransform>();
  canvas->AddComponent<engine::Canvas>();
  GameObject* btnObj = GameObject::Create("Button", canvas);
  btnObj->AddComponent<engine::RectTransform>()->sizeDelta = {300, 140};
  GameObject* bg = GameObject::Create("Bg", btnObj);
  // Dividing by the scale keeps the drawn size at 300 x 140: at scale 2 the rect is 150 x 70.
  bg->AddComponent<engine::RectTransform>()->sizeDelta = {300 / bgScale.x, 140 / bgScale.y};
  bg->AddComponent<engine::Image>();
  bg->transform.localScale = bgScale;
  return {btnObj, bg, btnObj->AddComponent<QOR::QorCustomButton>()};
}

TEST(QorCustomButton, ScalesInRealTimeAndDeactivationReturnsToRest) {
  UiWorld ui;
  auto [btnObj, bg, button] = MakeButton({2, 2, 1});
  int down = 0, up = 0, click = 0;
  button->OnPointDown = [&] { ++down; };
  button->OnPointUp = [&] { ++up; };
  button->OnPointClick = [&] { ++click; };
  // A second handler is added beside the first, so one click must raise the count by 2.
  button->OnPointClick += [&] { ++click; };
  ui.Step();
  ui.Step();
  ASSERT_TRUE(button->m_IsStarted());
  EXPECT_EQ(button->m_ScaleFactor, (Vec3{3, 3, 1}));  // rest (2, 2, 1) x the default 1.5

  // With game time stopped, a blend that used scaled time would never move, so the checks below
  // pass only if it runs in real time.
  ui.world.timeScale = 0;
  const engine::Vec2 at = UiWorld::Centre(bg);
  ui.Press(at);
  // Press already runs one frame of 1/60 s, so the blend has begun but not ended. The two steps
  // after it make up the 0.05 s.
  EXPECT_LT(bg->transform.localScale.x, 3);
  ui.Step();
  ui.Step();
  EXPECT_EQ(bg->transform.localScale, (Vec3{3, 3, 1}));  // 0.05 s in three frames
  ui.Release(at);
  EXPECT_EQ(click, 2);
  EXPECT_EQ(down + up, 2);
  ui.Run(0.1f);
  EXPECT_EQ(bg->transform.localScale, (Vec3{2, 2, 1}));

  ui.Press(at);
  // Deactivated while held: no frame runs before the checks, so the rest scale and the released
  // state must be restored within SetActive itself.
  btnObj->SetActive(false);
  EXPECT_EQ(bg->transform.localScale, (Vec3{2, 2, 1}));
  EXPECT_FALSE(button->m_IsPointDown());
}

// A click whose release lands in a long frame (a fresh session's first frames are) must not
// leave the button at its pressed size: the press blend may not outlive the release blend.
TEST(QorCustomButton, AQuickClickReturnsToRestWhateverTheReleaseFrameTakes) {
  // The lengths fall on both sides of the 0.05 s blend. After the press frame of about 0.017 s, a
  // release frame of 1/60 s leaves the press blend unfinished, while 0.04 s already carries it
  // past its end.
  for (float releaseFrame : {1 / 60.0f, 0.04f, 0.06f, 0.25f}) {
    SCOPED_TRACE(releaseFrame);
    UiWorld ui;
    auto [btnObj, bg, button] = MakeButton({1, 1, 1});
    button->m_ScaleFactor = {0.95f, 0.95f, 1};
    ui.Step();
    ui.Step();
    ASSERT_TRUE(button->m_IsStarted());
    const engine::Vec2 at = UiWorld::Centre(bg);
    ui.Press(at);
    // The release is fed without Release(), which would step a normal frame. This way the frame
    // that handles it lasts releaseFrame.
    ui.Feed(engine::InputEvent::Type::PointerUp, at);
    ui.Step(releaseFrame);
    ui.Run(0.2f);
    EXPECT_EQ(bg->transform.localScale, (Vec3{1, 1, 1}));
  }
}

TEST(CanvasFade, MaskPairBackToBackLeavesTheLayerHiddenAndTheGateOpen) {
  UiWorld ui;
  GameObject* root = ui.MakeRoot();
  GameObject* layer = engine::Resources::Instantiate(engine::Resources::Load("UI/Canvas_Fade"), root);
  ASSERT_NE(Canvas_Fade::inst(), nullptr);
  EXPECT_FALSE(layer->activeSelf());
  ui.world.timeScale = 0;

  // Both routines are started with no frame between them, so the close overlaps an open that has
  // not finished. The handles are kept to check that neither is left running once the layer hides.
  engine::RoutineHandle open = Canvas_Fade::inst()->MaskScreenOpen();
  engine::RoutineHandle close = Canvas_Fade::inst()->MaskScreenClose();
  EXPECT_TRUE(layer->activeSelf());
  ui.Run(0.1f);
  EXPECT_FALSE(QOR::Canvas_Root::IsInteractable());
  ui.Run(0.1f);
  EXPECT_FALSE(layer->activeSelf());
  EXPECT_FALSE(open.IsRunning());   // ended with the layer, before its last step
  EXPECT_FALSE(close.IsRunning());
  EXPECT_TRUE(QOR::Canvas_Root::IsInteractable());
}

TEST(CanvasFade, ColourFadesTakeTheirDurationInRealTime) {
  UiWorld ui;
  ui.MakeRoot();
  engine::Resources::Instantiate(engine::Resources::Load("UI/Canvas_Fade"));
  Canvas_Fade* fade = Canvas_Fade::inst();
  ui.world.timeScale = 0;
  const engine::Color red{1, 0, 0, 1};
  engine::RoutineHandle out = fade->FadeOut(1, red);
  ui.Run(0.5f);
  EXPECT_TRUE(out.IsRunning());
  EXPECT_FALSE(QOR::Canvas_Root::IsInteractable());
  // Together with the first half this makes 1.05 s, a little over the 1 s duration, so the routine
  // has frames to spare for its start and its last step.
  ui.Run(0.55f);
  EXPECT_FALSE(out.IsRunning());
  EXPECT_EQ(fade->GetCurrentColor(), red);
  EXPECT_TRUE(fade->gameObject()->activeSelf());  // the colour stays up

  fade->FadeIn(0, red);  // paints the end colour on its first painting frame
  ui.Step();
  ui.Step();
  EXPECT_EQ(fade->GetCurrentColor().a, 0);
  EXPECT_FALSE(fade->gameObject()->activeSelf());
  EXPECT_TRUE(QOR::Canvas_Root::IsInteractable());
}

TEST(CanvasJustInputMask, LocksTheBackKeyWhileShown) {
  UiWorld ui;
  engine::Resources::Instantiate(engine::Resources::Load("UI/Canvas_JustInputMask"));
  Canvas_JustInputMask* mask = Canvas_JustInputMask::inst();
  ASSERT_NE(mask, nullptr);
  mask->Show();
  ui.Run(0.3f);
  EXPECT_EQ(QOR::QorEscControl::_LockState(), QOR::E_QorEscControl::Lock);
  EXPECT_FLOAT_EQ(mask->Image_Mask->color.a, 0.5f);
  mask->HideWithAni();
  // Checked before any frame runs: the back key is freed as soon as hiding starts, while the mask
  // itself counts as hidden only after its animation.
  EXPECT_EQ(QOR::QorEscControl::_LockState(), QOR::E_QorEscControl::Unlock);
  ui.Run(0.3f);
  EXPECT_FALSE(mask->IsShow());
}

TEST(FloatingCenterMessage, UnfoldsAndFadesInRealTimeButStaysUntilGameTimePasses) {
  UiWorld ui;
  GameObject* canvas = GameObject::Create("Canvas");
  canvas->AddComponent<engine::RectTransform>();
  canvas->AddComponent<engine::Canvas>();
  GameObject* banner = engine::Resources::Instantiate(engine::Resources::Load("UI/FloatingCenterMessage"), canvas);
  auto* msg = banner->GetComponent<FloatingCenterMessage>();
  ASSERT_NE(msg, nullptr);
  // Two clocks are at work here. Unfolding and fading follow real time and go on at scale 0, while
  // the removal waits for game time.
  ui.world.timeScale = 0;
  msg->Msg("<color=#FF0000>Saved</color>", 0);
  EXPECT_EQ(msg->Text_Message->text, "<color=#FF0000>Saved</color>");
  ui.Run(0.1f);
  EXPECT_FLOAT_EQ(msg->Rt_Self->sizeDelta.y, msg->originalSizeDelta.y);  // unfolded
  ui.Run(0.15f);
  EXPECT_LE(msg->CanvasGroup->alpha, 0);  // life 0: faded right after unfolding
  engine::Weak<GameObject> alive(banner);
  ui.Run(2);
  EXPECT_TRUE(alive);  // removal counts game time, which stands still
  // Once game time runs again, 0.3 s is enough for the removal, although the 2 real seconds before
  // it changed nothing.
  ui.world.timeScale = 1;
  ui.Run(0.3f);
  EXPECT_FALSE(alive);
}

TEST(ItemMoveToUI, WaitsItsDelayThenFliesAndCallsBackOnce) {
  struct Case {
    Vec3 end;
    float delay;
    int framesBeforeMove;  // frames with the item still where it was
  };
  // The first case starts at its own end point, so there is no flight. In the second, a delay of
  // 0.2 s at 60 frames a second gives 12 frames.
  const Case cases[] = {{{0, 0, -1}, 0, 0}, {{3, 0, -1}, 0.2f, 12}};
  for (const Case& c : cases) {
    UiWorld ui;
    ui.world.timeScale = 0;
    GameObject* star = GameObject::Create("Star");
    star->transform.SetPosition({0, 0, -1});
    auto* item = star->AddComponent<ItemMoveToUI>();
    engine::Weak<GameObject> alive(star);
    int arrived = 0;
    item->MoveStart(c.end, [&] { ++arrived; }, c.delay);
    if (c.end == Vec3{0, 0, -1}) {  // start and end coincide: at once
      // The callback has already run inside MoveStart, before any frame. The object itself is
      // checked only after the next step.
      EXPECT_EQ(arrived, 1);
      ui.Step();
      EXPECT_FALSE(alive);
      continue;
    }
    // Only 11 of the 12 frames are checked: they add up to about 0.183 s, still inside the delay,
    // while the twelfth reaches 0.2 s and may already move the item.
    for (int i = 0; i < c.framesBeforeMove - 1; ++i) {
      ui.Step();
      EXPECT_EQ(star->transform.Position().x, 0) << "frame " << i;
    }
    // One second covers the rest of the delay and the whole flight. The exact count of 1 also
    // catches a callback that repeats.
    ui.Run(1);
    EXPECT_EQ(arrived, 1);
    EXPECT_FALSE(alive);
  }
}

TEST(LayoutHelpers, TallScreensMoveTopAndBottomBars) {
  struct Case {
    int w, h;
    bool forceUnder18;
    float bottomY, topY;
  };
  // At 1080 x 1920 the top bar keeps its preset 5 unless the flag is set, which moves it to -60.
  // At 1080 x 2160 it moves to -160 without the flag. The bottom bar is placed in each case.
  const Case cases[] = {{1080, 1920, false, -720, 5}, {1080, 1920, true, -720, -60}, {1080, 2160, false, -900, -160}};
  for (const Case& c : cases) {
    UiWorld ui;
    ui.world.screenWidth = c.w;
    ui.world.screenHeight = c.h;
    // Created inactive, so that the rect, the preset position and the flag are in place before the
    // helpers wake. The positions are read right after SetActive with no frame between, so
    // activation alone must apply them.
    GameObject* bottom = GameObject::Create("Bottom", nullptr, false);
    bottom->AddComponent<engine::RectTransform>();
    bottom->AddComponent<QorAutoBottomPos>();
    GameObject* top = GameObject::Create("Top", nullptr, false);
    top->AddComponent<engine::RectTransform>()->anchoredPosition.y = 5;
    top->AddComponent<QorAutoTopPos>()->_ForceUnder18 = c.forceUnder18;
    bottom->SetActive(true);
    top->SetActive(true);
    EXPECT_EQ(bottom->GetComponent<engine::RectTransform>()->anchoredPosition.y, c.bottomY) << c.h;
    EXPECT_EQ(top->GetComponent<engine::RectTransform>()->anchoredPosition.y, c.topY) << c.h;
  }
}

TEST(LayoutHelpers, FrameCounterAndVersionLabel) {
  UiWorld ui;
  GameObject* counter = engine::Resources::Instantiate(engine::Resources::Load("UI/QorFrameCounter"));
  auto* fc = counter->GetComponent<QorFrameCounter>();
  ASSERT_EQ(QorFrameCounter::inst(), fc);
  ui.Step();  // Start: the count begins from this frame
  ui.Run(0.5f);
  EXPECT_EQ(fc->textFrame->text, "60");  // 30 frames in 0.5 s

  GameObject* ver = engine::Resources::Instantiate(engine::Resources::Load("UI/Text_Version"));
  // rfind with start position 0 can match only at the beginning, so this tests the prefix and
  // leaves the version after it free to change.
  EXPECT_EQ(ver->GetComponent<engine::Text>()->text.rfind("Glimmer Fen, Ver ", 0), 0u);
}

}  // namespace
