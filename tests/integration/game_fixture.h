// The whole game on the real main scene: a fresh world with a memory store and a manual
// clock (1/60 s a frame), a seeded random generator and a hand-set wall clock for the
// reward-video interval. Helpers drive frames, presses of on-screen widgets and the back key
// through the input a backend feeds between frames, and clear the board by touch.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "board/board_autoplay.h"
#include "board/molbane.h"
#include "engine/input.h"
#include "engine/json.h"
#include "engine/kv_store.h"
#include "engine/random.h"
#include "engine/resources.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/world.h"
#include "engine/world2d/world2d.h"
#include "game/gm.h"
#include "screens/canvas_fail.h"
#include "screens/canvas_lobby.h"
#include "screens/canvas_play.h"
#include "screens/canvas_success.h"
#include "ui/canvas_root.h"
#include "ui/qor_esc_control.h"

class GameFixture : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1 / 60.0f;
  using Clock = QOR::PlayerInfo::Clock;

  // Every test boots the game in SetUp; a test that needs the store filled first overrides
  // SetUp, fills `store` and calls Boot itself.
  void SetUp() override { Boot(); }

  void Boot(int32_t seed = 7) {
    // Whatever a previous world left behind in statics would show up here.
    ASSERT_EQ(GM::inst(), nullptr);
    ASSERT_EQ(QOR::Canvas_Root::inst(), nullptr);
    ASSERT_EQ(QOR::Canvas_Root::HideAll.Count(), 0u);
    world->screenWidth = 540;
    world->screenHeight = 960;
    engine::Prefs::Install(store);
    GM::launch = launch;
    GM::state = QOR::Nothing;
    QOR::QorEscControl::_Clear();
    wallClock = Clock::now();
    QOR::PlayerInfo::Now = [] { return wallClock; };
    engine::Random::InitState(seed);
    engine::InstallWorld2D(*world);
    engine::InstallUi(*world);
    ASSERT_TRUE(engine::Resources::LoadScene("scenes/main.json"));
    ASSERT_TRUE(RunUntil([] { return GM::inst() && GM::inst()->CurrentFlow() == QOR::GameFlow::Lobby; }));
    gm = GM::inst();
  }

  void TearDown() override {
    QOR::PlayerInfo::Now = [] { return Clock::now(); };
    QOR::QorEscControl::_Clear();
    GM::state = QOR::Nothing;
    GM::launch = GMLaunchOptions{};
  }

  // The game closed and started again on the same store, as a player would.
  void Reboot(int32_t seed = 7) {
    touch = BoardAutoplay{};
    gm = nullptr;
    world.reset();
    TearDown();
    world = std::make_unique<engine::World>();
    Boot(seed);
  }

  // The command-line switches the next Boot starts the game with.
  GMLaunchOptions launch;

  // ---- the clock
  void Step(float seconds) {
    const int frames = static_cast<int>(seconds / kFrame + 0.5f);
    for (int i = 0; i < frames; ++i) world->Step(kFrame);
  }
  void Frame() { world->Step(kFrame); }
  // Frames until `done` holds, at most `seconds` of them; true when it did.
  bool RunUntil(const std::function<bool()>& done, float seconds = 10) {
    for (float t = 0; t < seconds; t += kFrame) {
      if (done()) return true;
      world->Step(kFrame);
    }
    return done();
  }

  // ---- input
  // The active widget of that name that a finger at its centre would hit now (windows made
  // from templates reuse names, so the one on top wins).
  engine::GameObject* Pressable(const std::string& name) {
    std::vector<engine::UiNode> nodes;
    engine::CollectUi(nodes);
    engine::GameObject* found = nullptr;
    std::function<void(engine::GameObject*)> visit = [&](engine::GameObject* o) {
      if (found || !o->activeInHierarchy()) return;
      if (o->name == name && engine::GroupsAllowInteraction(o)) {
        if (auto* rect = o->GetComponent<engine::RectTransform>()) {
          const engine::Rect r = rect->ScreenRect();
          for (engine::GameObject* h = engine::RaycastUi(nodes, {r.x + r.w / 2, r.y + r.h / 2}); h; h = h->parent())
            if (h == o) found = o;
        }
      }
      for (int i = 0; i < o->ChildCount(); ++i) visit(o->Child(i));
    };
    for (const auto& root : world->Roots()) visit(root.get());
    return found;
  }
  // A finger down on the widget before one frame and up before the next; false (nothing fed)
  // when no such widget can be pressed now.
  bool Press(const std::string& name) {
    engine::GameObject* target = Pressable(name);
    if (!target) return false;
    const engine::Rect r = target->GetComponent<engine::RectTransform>()->ScreenRect();
    const engine::Vec2 centre{r.x + r.w / 2, r.y + r.h / 2};
    world->input().Feed({engine::InputEvent::Type::PointerDown, centre});
    Frame();
    world->input().Feed({engine::InputEvent::Type::PointerUp, centre});
    Frame();
    return true;
  }
  // Waits (at most `seconds`) until the widget takes a finger, then presses it.
  bool PressWhenReady(const std::string& name, float seconds = 3) {
    return RunUntil([&] { return Pressable(name) != nullptr; }, seconds) && Press(name);
  }
  void BackKey() {
    engine::InputEvent e;
    e.type = engine::InputEvent::Type::BackKey;
    world->input().Feed(e);
    Frame();
  }

  // ---- rounds
  static Molbane& Board() { return *Molbane::inst(); }
  // Play in the lobby, up to the frame from which the board takes touches.
  bool StartRoundFromLobby() {
    return PressWhenReady("Button_Play") && RunUntil([this] { return gm->CurrentFlow() == QOR::GameFlow::Round; });
  }
  // One frame of touching the board as a player would (the next event of the next pair).
  void TouchFrame() {
    touch.BetweenFrames(*world);
    Frame();
  }
  // Touches pairs until the board is empty (at most `seconds` of game time).
  bool ClearBoardByTouch(float seconds = 120) {
    touch.pauseSeconds = 0.05f;
    for (float t = 0; t < seconds && !Board().usedItemCoords.empty(); t += kFrame) TouchFrame();
    return Board().usedItemCoords.empty();
  }

  // ---- the store
  std::optional<engine::Json> StoredRecord() {
    auto text = store->GetString(QOR::PlayerInfo::saveKey);
    if (!text) return std::nullopt;
    return engine::Json::parse(*text, nullptr, false);
  }

  static inline Clock::time_point wallClock;  // what PlayerInfo::Now reports
  std::shared_ptr<engine::MemoryStore> store = std::make_shared<engine::MemoryStore>();
  std::unique_ptr<engine::World> world = std::make_unique<engine::World>();
  GM* gm = nullptr;
  BoardAutoplay touch;
};
