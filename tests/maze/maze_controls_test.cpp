// The maze's controls and decorations: the joystick window's buttons and heart counter, the
// arrow keys through the engine's input, the view change, hearts lost and the run ending
// with the last one, coins, and the small moving decorations.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "engine/random.h"
#include "engine/registry.h"
#include "engine/resources.h"
#include "engine/world.h"
#include "maze/maze_stage.h"

namespace {

// Puts the component type on the registry before the template is instantiated, so that the name is
// known by then. Gives nullptr when the template makes no object; callers assert on it. Both
// callers create their World first.
Canvas_Joystic* MakeWindow() {
  engine::ComponentRegistry::Register<Canvas_Joystic>("Canvas_Joystic");
  engine::GameObject* obj = engine::Resources::Instantiate(engine::Resources::Load(Canvas_Joystic::kTemplate));
  return obj ? obj->GetComponent<Canvas_Joystic>() : nullptr;
}

// Runs whole frames until the added-up time reaches the seconds asked, so the last frame may run
// slightly past it: 0.5 s takes about 30 frames, one more when float rounding leaves the sum just
// short.
void Steps(engine::World& world, float seconds) {
  for (float t = 0; t < seconds; t += 1 / 60.0f) world.Step(1 / 60.0f);
}

// Seeds the shared random numbers before the component exists, so draws made while the maze is set
// up repeat for the same seed. The callback keeps a reference to the caller's optional, which must
// stay alive as long as the stage can finish a run. A failed Build is only recorded with EXPECT,
// since ASSERT cannot be used in a function that returns a value.
MazeStage* MakeStage(int32_t seed, std::optional<MazeRunResult>& result) {
  engine::Random::InitState(seed);
  auto* stage = engine::GameObject::Create("Maze")->AddComponent<MazeStage>();
  stage->services.finished = [&result](const MazeRunResult& r) { result = r; };
  EXPECT_TRUE(stage->Build(seed));
  return stage;
}

}  // namespace

TEST(MazeControls, JoystickWindowButtonsAndHearts) {
  engine::World world;
  Canvas_Joystic* window = MakeWindow();
  ASSERT_TRUE(window);
  for (auto* b : {window->Button_Up, window->Button_Down, window->Button_Left, window->Button_Right, window->Button_Mid,
                  window->Button_Setting, window->Button_Help, window->Button_ChangeView, window->Button_CaptureTest})
    ASSERT_TRUE(b);
  // The handlers write to these locals by reference, so what each press caused can be counted
  // afterwards.
  std::vector<E_MazeDir> dirs;
  int clicks = 0, settings = 0, help = 0, views = 0;
  window->onDirection = [&](E_MazeDir d) { dirs.push_back(d); };
  window->click = [&] { ++clicks; };
  window->onSetting = [&] { ++settings; };
  window->onHelp = [&] { ++help; };
  window->onChangeView = [&] { ++views; };
  world.Step(1 / 60.0f);  // first frame: outside test mode the capture button goes
  EXPECT_FALSE(window->Button_CaptureTest->gameObject()->activeSelf());
  // Pressed in another order than the fields are listed above, and the same order is expected in
  // dirs, so two swapped buttons would show.
  for (auto* b : {window->Button_Up, window->Button_Right, window->Button_Mid, window->Button_Down, window->Button_Left})
    window->Press(b);
  window->Press(window->Button_Setting);
  window->Press(window->Button_Help);
  window->Press(window->Button_ChangeView);
  EXPECT_EQ(dirs, (std::vector<E_MazeDir>{E_MazeDir::Up, E_MazeDir::Right, E_MazeDir::Mid, E_MazeDir::Down, E_MazeDir::Left}));
  // The general click handler fires for the five direction presses and for the three other buttons
  // as well: 5 + 3 = 8.
  EXPECT_EQ(clicks, 8);
  EXPECT_EQ(settings + help + views, 3);
  // The counter shows as many hearts as asked, within its room.
  for (int n : {3, 0, 5, 9, -1}) {
    // The counts go down, up again, past the room and below zero, so hearts hidden by one call
    // have to come back in a later one.
    window->UpdateHeartCount(n);
    int shown = 0;
    // Hidden hearts are still children of the panel, so the active ones are counted, each adding
    // 1.
    for (int i = 0; i < window->RT_PanelHearts->ChildCount(); ++i) shown += window->RT_PanelHearts->Child(i)->activeSelf();
    EXPECT_EQ(shown, std::clamp(n, 0, Canvas_Joystic::kMaxHearts)) << n;
  }
}

TEST(MazeControls, PadKeysAndMiddleButtonSteerTheRun) {
  engine::World world;
  std::optional<MazeRunResult> result;
  MazeStage* stage = MakeStage(4, result);
  Canvas_Joystic* window = MakeWindow();
  ASSERT_TRUE(window);
  stage->AttachJoystick(window);
  // Attaching alone has to fill the counter; no heart has been lost yet that would update it.
  EXPECT_EQ(window->HeartCount(), MazeStage::kHearts);
  PlayerController* player = stage->player();
  world.Step(1 / 60.0f);
  // Each arrow key (as the backend reports it) and each pad button runs the way it points
  // when that way is open.
  using D = engine::InputEvent::Direction;
  const std::pair<D, E_MazeDir> keys[] = {{D::Up, E_MazeDir::Up}, {D::Down, E_MazeDir::Down},
                                          {D::Left, E_MazeDir::Left}, {D::Right, E_MazeDir::Right}};
  int ran = 0;
  for (const auto& [key, dir] : keys) {
    MazeTile* here = stage->maze().GetTile(player->CurrentCoord());
    ASSERT_TRUE(here);
    // The path starts with the tile the player stands on, so a wall gives size 1 and anything
    // longer is an open way. It is worked out anew for each key because an earlier run may have
    // moved the player.
    const bool open = stage->maze().GetPathToNextCrossRoad(here, dir).size() > 1;
    engine::InputEvent e;
    e.type = engine::InputEvent::Type::DirectionKey;
    e.direction = key;
    // The event goes in before the step, since the frame that follows is the one expected to act
    // on it.
    world.input().Feed(e);
    world.Step(1 / 60.0f);
    // Checks both cases: an open way starts the run, and a key towards a wall must leave the
    // player not moving.
    EXPECT_EQ(player->state() == E_PlayerState::Moving, open) << static_cast<int>(dir);
    if (open) {
      ++ran;
      window->Press(window->Button_Mid);  // stops at once, between tiles
      EXPECT_EQ(player->state(), E_PlayerState::Idle);
      world.Step(1 / 60.0f);
    }
  }
  // Guards the loop above: if no way had been open, the start and stop of a run would never have
  // been tested.
  EXPECT_GE(ran, 1);
  // Tries the pad until one button starts a run. No frame passes between press and check, so the
  // press itself has to change the state.
  for (auto* b : {window->Button_Up, window->Button_Down, window->Button_Left, window->Button_Right}) {
    window->Press(b);
    if (player->state() == E_PlayerState::Moving) break;
  }
  EXPECT_EQ(player->state(), E_PlayerState::Moving);
}

TEST(MazeControls, ChangeViewSwapsTheMarkerAndTheCamera) {
  engine::World world;
  // The camera is made before the stage, and the assert below makes sure it is the main one, as
  // the later checks read its size and position.
  auto* cam = engine::GameObject::Create("Main Camera")->AddComponent<engine::Camera>();
  cam->orthographicSize = 8;
  std::optional<MazeRunResult> result;
  MazeStage* stage = MakeStage(2, result);
  ASSERT_EQ(engine::Camera::main(), cam);
  world.Step(1 / 60.0f);
  EXPECT_EQ(stage->viewState(), CamTopView);
  EXPECT_TRUE(stage->player()->TopViewShown());
  stage->ChangeView();
  EXPECT_EQ(stage->viewState(), CamCharView);
  EXPECT_FALSE(stage->player()->TopViewShown());
  // A smaller orthographic size shows less of the world, which is what makes this the close view.
  EXPECT_LT(cam->orthographicSize, 8);
  const engine::Vec3 p = stage->player()->gameObject()->transform.Position();
  EXPECT_FLOAT_EQ(cam->gameObject()->transform.Position().x, p.x);  // follows the player
  stage->ChangeView();
  EXPECT_TRUE(stage->player()->TopViewShown());
  EXPECT_FLOAT_EQ(cam->orthographicSize, 8);
  EXPECT_FLOAT_EQ(cam->gameObject()->transform.Position().x, 0);
  // Leaving the maze in the close view gives the camera back as it was.
  stage->ChangeView();
  // The view was switched to the close one just before, so a size of 8 afterwards can only mean
  // that it was put back. The frame in between lets the destruction take effect.
  engine::GameObject::Destroy(stage->gameObject());
  world.Step(1 / 60.0f);
  EXPECT_FLOAT_EQ(cam->orthographicSize, 8);
}

TEST(MazeControls, HeartsLostUntilTheRunEnds) {
  engine::World world;
  std::optional<MazeRunResult> result;
  MazeStage* stage = MakeStage(3, result);
  PlayerController* player = stage->player();
  const Coord start = player->CurrentCoord();
  for (int lost = 1; lost <= MazeStage::kHearts; ++lost) {
    // Which ways are open depends on the seed, so all four are tried. This gives the player a
    // chance to leave the start tile, without which finding it there again later would say little.
    player->MoveToDir(E_MazeDir::Up);
    player->MoveToDir(E_MazeDir::Down);
    player->MoveToDir(E_MazeDir::Left);
    player->MoveToDir(E_MazeDir::Right);
    Steps(world, 0.2f);
    // Death is brought about directly, so the test needs no monster and no fight. The two seconds
    // after it leave time for the death and the return to the start.
    player->hp = 0;
    player->Die();
    Steps(world, 2.0f);
    EXPECT_EQ(stage->hearts(), MazeStage::kHearts - lost);
    // The last heart takes the other path: the run ends, so the return to the start is checked
    // only while hearts remain.
    if (lost < MazeStage::kHearts) {
      ASSERT_FALSE(result.has_value()) << lost;
      EXPECT_EQ(player->state(), E_PlayerState::Idle);  // back at the start, healed
      EXPECT_EQ(player->CurrentCoord(), start);
      EXPECT_EQ(player->hp, player->hpMax);
    }
  }
  ASSERT_TRUE(result.has_value());
  EXPECT_FALSE(result->reachedExit);
  EXPECT_EQ(result->heartsLeft, 0);
}

TEST(MazeControls, CoinsAreTakenOnce) {
  engine::World world;
  std::optional<MazeRunResult> result;
  MazeStage* stage = MakeStage(6, result);
  // Has to stop the test here, as front() on an empty list is undefined.
  ASSERT_FALSE(stage->coins().empty());
  const size_t before = stage->coins().size();
  CoinGold* coin = stage->coins().front();
  const Coord at = coin->tile->coord();
  // The neighbouring tile is tried first, while the coin is still there; after the real touch a
  // false would prove nothing about the position.
  EXPECT_FALSE(coin->TouchedAt(Coord{at.row + 1, at.col}));
  EXPECT_TRUE(coin->TouchedAt(at));
  // No frame passes between the two touches, so the second one must be refused even before the
  // world has moved on.
  EXPECT_FALSE(coin->TouchedAt(at));
  EXPECT_EQ(stage->coins().size(), before - 1);
  Steps(world, 1.0f);  // the sparks are gone with it
  EXPECT_EQ(world.Find("Partical_CoinGet"), nullptr);
}

TEST(MazeControls, DecorationsMoveSpinAndFade) {
  engine::World world;
  engine::Random::InitState(9);
  auto* mover = engine::GameObject::Create("Mover")->AddComponent<ClassicMove>();
  mover->moveDirection = {1, 0, 0};
  mover->useRotate = true;
  // A frame of zero length lets the component start without moving it, so the distance below comes
  // from the 0.5 s step alone.
  world.Step(0.0f);
  world.Step(0.5f);
  const float moved = mover->gameObject()->transform.localPosition.x;
  // The speed is only known to lie between 5 and 15 units a second, so half a second gives 2.5 to
  // 7.5. The turn is bounded likewise, 60 to 180 degrees, and 0.01 allows for float rounding.
  EXPECT_GE(moved, 0.5f * 5 - 0.01f);
  EXPECT_LE(moved, 0.5f * 15 + 0.01f);
  const float turned = mover->gameObject()->transform.localRotation;
  EXPECT_GE(turned, 0.5f * 120 - 0.01f);
  EXPECT_LE(turned, 0.5f * 360 + 0.01f);

  auto* spin = engine::GameObject::Create("Spin")->AddComponent<Rotate>();
  world.Step(0.0f);
  // 45 steps of 0.02 s make 0.9 s, so 90 degrees means 100 degrees a second, or 2 degrees a step.
  // The tolerance of 2.5 is a little more than one step.
  for (int i = 0; i < 45; ++i) world.Step(0.02f);  // 90 degrees: edge-on, at its narrowest
  EXPECT_NEAR(spin->eulerY, 90, 2.5f);
  EXPECT_LT(spin->gameObject()->transform.localScale.x, 0.1f);

  // An amount of -1 is shown as a miss, and the flag on the second number adds the exclamation
  // mark.
  DamageNumber* miss = DamageNumber::Spawn(nullptr, {}, -1, false);
  DamageNumber* hit = DamageNumber::Spawn(nullptr, {}, 42, true);
  EXPECT_EQ(miss->damageText->text, "miss");
  EXPECT_EQ(hit->damageText->text, "42!");
  // A weak handle is taken while the object lives, because the plain pointer must not be used once
  // the number has faded and gone. That happens within 0.9 s in all, while at 0.4 s it is still
  // there, partly transparent.
  engine::Weak<engine::GameObject> gone = hit->gameObject();
  world.Step(0.4f);
  EXPECT_LT(hit->damageText->color.a, 1.0f);
  world.Step(0.5f);
  world.Step(0.0f);
  EXPECT_FALSE(gone);
}

// Over seeded runs, a monster met asks once; the questions are answered wrong
// (a fight follows) and right (the monster falls at once) in turn.
TEST(MazeControls, WordQuestionBeatsOrStartsTheFight) {
  // These counters run on across all seeds, so wrong and right answers keep alternating even when
  // a run asks an odd number of questions.
  int fightsAfterWrong = 0, beatenByRightPick = 0, questions = 0;
  for (int32_t seed = 1; seed <= 24; ++seed) {
    engine::World world;
    std::optional<MazeRunResult> result;
    engine::Random::InitState(seed);
    auto* stage = engine::GameObject::Create("Maze")->AddComponent<MazeStage>();
    stage->autoplay = true;
    std::vector<std::string> asked;
    std::function<void(bool)> pending;
    // Only stores the callback and returns, which keeps the question open until the loop below
    // chooses to answer.
    stage->services.quiz = [&](const std::string& word, const std::string&, std::function<void(bool)> answer) {
      asked.push_back(word);
      pending = std::move(answer);
    };
    stage->services.finished = [&](const MazeRunResult& r) { result = r; };
    ASSERT_TRUE(stage->Build(seed));
    // Caps a run at 18000 frames, five minutes of game time, so a run that gets stuck fails the
    // result check below instead of hanging.
    for (int frame = 0; frame < 60 * 300 && !result; ++frame) {
      world.Step(1 / 60.0f);
      if (!pending) continue;
      const Coord waiting = stage->player()->CurrentCoord();
      Steps(world, 0.5f);  // nothing moves on while the question is open
      EXPECT_EQ(stage->player()->CurrentCoord(), waiting);
      EXPECT_NE(stage->player()->state(), E_PlayerState::Battle);
      // Cleared before the answer is given, so a question asked from within the answer would not
      // be wiped out. The explicit nullptr is needed because a moved-from std::function need not
      // be empty, and the loop tests it each frame.
      auto answer = std::move(pending);
      pending = nullptr;
      const bool wrong = questions++ % 2 == 0;
      // Taken before answering, since a right answer is expected to remove exactly one monster
      // from the list.
      const size_t before = stage->monsters().size();
      answer(!wrong);
      world.Step(1 / 60.0f);
      // Tallied rather than asserted each time; the test asks only that each outcome turns up at
      // least once over the 24 seeds.
      if (wrong) fightsAfterWrong += stage->player()->state() == E_PlayerState::Battle;
      else beatenByRightPick += stage->monsters().size() == before - 1;
    }
    ASSERT_TRUE(result.has_value()) << seed;
    // A monster asks only once: no run asks more often than it has monsters.
    EXPECT_LE(asked.size(), static_cast<size_t>(result->monsters)) << seed;
  }
  EXPECT_GE(fightsAfterWrong, 1);
  EXPECT_GE(beatenByRightPick, 1);
}
