// The small UI pieces of the main scene: the screen transition's debug keys (test mode only),
// the input mask window, the UI camera's layer and the touch window base.
#include <gtest/gtest.h>

#include <optional>

#include "engine/input.h"
#include "engine/log.h"
#include "engine/world2d/camera.h"
#include "integration/game_fixture.h"
#include "ui/canvas_fade.h"
#include "ui/canvas_root.h"
#include "ui/touch_base.h"

namespace {

// Each test boots for itself through BootWith, because the game-test switch must be set before
// Boot() reads the launch settings. SetUp is therefore empty, and nothing of the scene exists
// until a test calls BootWith.
class MainSceneHelpers : public GameFixture {
 protected:
  void SetUp() override {}
  void BootWith(bool gameTest) {
    launch.gameTest = gameTest;
    quiet_.emplace();
    Boot();
  }
  void Key(char letter) {
    engine::InputEvent e;
    e.type = engine::InputEvent::Type::LetterKey;
    e.letter = letter;
    // Feeding only hands the event to the input. The frame after it lets the scene react, so
    // callers can check results as soon as Key returns.
    world->input().Feed(e);
    Frame();
  }
  std::optional<engine::LogCapture> quiet_;
};

TEST_F(MainSceneHelpers, DebugKeysFadeThePictureInTestModeOnly) {
  struct Case {
    bool gameTest;
    float afterK, afterL;  // "_Fade" once each transition had time to end
  };
  for (const Case c : {Case{true, 1, 0}, Case{false, 0, 0}}) {
    BootWith(c.gameTest);
    auto* transition = engine::World::Current().FindObjectOfType<QOR_ScreenTransition>(true);
    ASSERT_NE(transition, nullptr) << "no screen transition in the main scene";
    EXPECT_NE(transition->GetComponent<engine::Camera>(), nullptr) << "it belongs on the scene's camera";
    EXPECT_FLOAT_EQ(transition->Fade(), 0);
    Key('k');
    // A quarter second in, the fade must be strictly between 0.2 and 0.8, which proves a gradual
    // blend and not a jump. The further 0.5 s lets it end at 1.
    Step(0.25f);
    if (c.gameTest) {
      EXPECT_GT(transition->Fade(), 0.2f);
      EXPECT_LT(transition->Fade(), 0.8f);
    }
    Step(0.5f);
    EXPECT_FLOAT_EQ(transition->Fade(), c.afterK) << "game test " << c.gameTest;
    Key('x');  // another letter does nothing
    Step(0.6f);
    EXPECT_FLOAT_EQ(transition->Fade(), c.afterK);
    Key('l');
    Step(0.75f);
    EXPECT_FLOAT_EQ(transition->Fade(), c.afterL) << "game test " << c.gameTest;
    // The loop boots twice in one test, so the fixture is taken down by hand. The fresh world
    // serves the next BootWith and the fixture's own TearDown after the last case.
    gm = nullptr;
    world.reset();
    TearDown();
    world = std::make_unique<engine::World>();
    quiet_.reset();
  }
}

TEST_F(MainSceneHelpers, TheInputMaskWaitsHiddenAndTheUiCameraDrawsTheUiLayer) {
  BootWith(false);
  ASSERT_NE(Canvas_JustInputMask::inst(), nullptr) << "no input mask in the main scene";
  EXPECT_FALSE(Canvas_JustInputMask::inst()->IsShow());

  engine::Camera camera;
  QOR::Canvas_Root::uiCamera = &camera;
  EXPECT_EQ(camera.cullingMask, -1);
  QOR::Canvas_Root::ResetUiCamera();
  EXPECT_EQ(camera.cullingMask, 1 << engine::Camera::kUiLayer);
  // The static pointer refers to a local camera, so it must be cleared before that camera goes out
  // of scope.
  QOR::Canvas_Root::uiCamera = nullptr;
  QOR::Canvas_Root::ResetUiCamera();  // without a UI camera nothing happens
}

class TouchScreen : public Canvas_TouchBase<TouchScreen> {};

TEST_F(MainSceneHelpers, ALaterTouchWindowDestroysItself) {
  BootWith(false);
  auto make = [] {
    engine::GameObject* o = engine::GameObject::Create("TouchScreen");
    o->AddComponent<engine::RectTransform>();
    o->AddComponent<engine::Canvas>();
    o->AddComponent<engine::CanvasGroup>();
    o->AddComponent<TouchScreen>();
    // A weak handle lets the test ask whether the object still exists after it may have been
    // destroyed.
    return engine::Weak<engine::GameObject>(o);
  };
  auto first = make();
  auto second = make();
  Frame();
  EXPECT_TRUE(first.get());
  EXPECT_FALSE(second.get()) << "a second touch window stayed";
  EXPECT_EQ(TouchScreen::inst()->gameObject(), first.get());

}

}  // namespace
