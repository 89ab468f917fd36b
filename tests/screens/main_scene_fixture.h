// The real main scene in a fresh world with a manual clock and a memory store: the game
// starts, reaches the lobby, and the helpers drive frames, the back key and rounds.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "engine/input.h"
#include "engine/kv_store.h"
#include "engine/random.h"
#include "engine/resources.h"
#include "engine/ui/canvas.h"
#include "engine/world.h"
#include "engine/world2d/world2d.h"
#include "game/gm.h"
#include "ui/qor_esc_control.h"

class MainSceneTest : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1 / 57.0f;

  void SetUp() override {
    world.screenWidth = 540;
    world.screenHeight = 960;
    engine::Prefs::Install(std::make_shared<engine::MemoryStore>());
    GM::launch = GMLaunchOptions{};
    GM::state = QOR::Nothing;  // a flag of the last test's game would pass for this one's
    QOR::QorEscControl::_Clear();
    engine::Random::InitState(11);
    engine::InstallWorld2D(world);
    engine::InstallUi(world);
    ASSERT_TRUE(engine::Resources::LoadScene("scenes/main.json"));
    ASSERT_TRUE(RunUntil([] { return GM::inst() && (GM::state & QOR::Lobby); }));
    gm = GM::inst();
  }
  void TearDown() override {
    QOR::QorEscControl::_Clear();
    world.timeScale = 1;
  }

  void Run(float seconds) {
    for (float t = 0; t < seconds; t += kFrame) world.Step(kFrame);
  }
  // Steps until `done` holds (at most `seconds` of frames); true when it did.
  bool RunUntil(const std::function<bool()>& done, float seconds = 5) {
    for (float t = 0; t < seconds; t += kFrame) {
      if (done()) return true;
      world.Step(kFrame);
    }
    return done();
  }
  void BackKey() {
    engine::InputEvent e;
    e.type = engine::InputEvent::Type::BackKey;
    world.input().Feed(e);
    world.Step(kFrame);
  }
  // A round at the player's level, up to the frame in which the play screen is shown.
  bool StartRound();

  engine::World world;
  GM* gm = nullptr;
};
