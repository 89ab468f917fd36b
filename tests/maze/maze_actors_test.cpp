// The maze actors: placing refused off the play tiles, joystick directions, a run stopped
// between tiles, the pacing order on a short dead end, the shake flag of a critical hit, and
// a whole run that autoplay walks to the exit.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "engine/random.h"
#include "engine/world.h"
#include "maze/maze_stage.h"

namespace {

struct MazeWorld {
  // Members are destroyed in reverse order, so declaring the manager before the world is what
  // keeps it alive while the world's objects go. Swapping the two would break that.
  MazeManager mm;  // outlives the world's objects
  engine::World world;
  // An image cell (r, c) becomes the tile (2r + 1, 2c + 1), with the walls or openings between
  // cells on the even coordinates. A row of six cells thus runs from column 1 to column 11.
  explicit MazeWorld(const MazeImage& image) { mm.GenerateMazeTileFromImage(image, 1, 1, 1, 1); }
  void Run(float seconds) {
    for (float t = 0; t < seconds; t += 0.02f) world.Step(0.02f);
  }
};

}  // namespace

TEST(MazeActors, PlacingOnlyOnPlayTiles) {
  MazeWorld w({{1, 1, 1}});
  auto* player = engine::GameObject::Create("Player")->AddComponent<PlayerController>();
  player->mm = &w.mm;
  // One border tile, one negative row and one column past the end: a refused placing must also
  // leave the state at None, as checked below.
  for (Coord bad : {Coord{0, 0}, Coord{-1, 3}, Coord{1, 99}})
    EXPECT_FALSE(player->Regen("", bad, E_MazeDir::Up, 3)) << bad.ToString();
  EXPECT_EQ(player->state(), E_PlayerState::None);
  EXPECT_TRUE(player->Regen("", {1, 1}, E_MazeDir::Right, 3));
  EXPECT_EQ(player->state(), E_PlayerState::Idle);
  EXPECT_EQ(player->hpMax, 20);
  EXPECT_EQ(player->CurrentCoord(), (Coord{1, 1}));
  auto* mob = engine::GameObject::Create("Monster")->AddComponent<MonsterBase>();
  EXPECT_FALSE(mob->RegenToMap(&w.mm, w.mm.GetTile({0, 0})));  // a border tile
  EXPECT_FALSE(mob->RegenToMap(&w.mm, nullptr));
  // Its type alone would allow it, but it does not belong to the manager's maze and lies outside
  // it, so placing must look at more than the type.
  MazeTile outside(50, 50, E_MazeTileType::Passage);
  EXPECT_FALSE(mob->RegenToMap(&w.mm, &outside));
  EXPECT_EQ(mob->state(), E_MonsterState::None);
}

TEST(MazeActors, JoystickDirections) {
  struct Case {
    float h, v;
    std::optional<E_MazeDir> dir;
  };
  // The axis with the larger size decides and a tie goes to the horizontal one: (0.2, 0.9) is Up,
  // while (-0.5, 0.5) and (-0.5, -0.5) are both Left. A stick at rest gives no direction.
  const Case cases[] = {{0, 0, std::nullopt},       {1, 0, E_MazeDir::Right},  {-1, 0, E_MazeDir::Left},
                        {0.2f, 0.9f, E_MazeDir::Up}, {0, -1, E_MazeDir::Down}, {0.7f, 0.7f, E_MazeDir::Right},
                        {-0.5f, 0.5f, E_MazeDir::Left}, {-0.5f, -0.5f, E_MazeDir::Left}};
  for (const Case& c : cases) EXPECT_EQ(JoystickDir(c.h, c.v), c.dir) << c.h << ", " << c.v;
}

TEST(MazeActors, RunToTheCrossroadAndStopBetweenTiles) {
  MazeWorld w({{1, 1, 1, 1, 1, 1}});
  auto* player = engine::GameObject::Create("Player")->AddComponent<PlayerController>();
  player->mm = &w.mm;
  ASSERT_TRUE(player->Regen("", {1, 1}, E_MazeDir::Up, 3));
  player->MoveToDir(E_MazeDir::Right);
  EXPECT_EQ(player->state(), E_PlayerState::Moving);
  EXPECT_EQ(player->pathArrows.size(), 1u);  // one a frame... laid while it runs
  player->MoveToDir(E_MazeDir::Left);        // ignored while running
  w.Run(0.3f);                               // about two tiles at 7 a second
  player->StopRun();
  EXPECT_EQ(player->state(), E_PlayerState::Idle);
  const Coord stopped = player->CurrentCoord();
  // Strictly between the ends, so the player has left the start and was halted by StopRun, not by
  // the dead end.
  EXPECT_GT(stopped.col, 1);
  EXPECT_LT(stopped.col, 11);
  // Time goes on after the stop to show that no leftover movement carries the player further.
  w.Run(0.5f);
  EXPECT_EQ(player->CurrentCoord(), stopped);
  player->MoveToDir(E_MazeDir::Right);
  // At 7 tiles a second this is time for 14 tiles, more than the corridor has left.
  w.Run(2);
  EXPECT_EQ(player->CurrentCoord(), (Coord{1, 11}));  // the far dead end
  EXPECT_EQ(player->state(), E_PlayerState::Idle);
}

TEST(MazeActors, PacingOnAShortDeadEnd) {
  // A dead end of three tiles: t0 (the end), t1 (the wall opened between), t2 (the crossroad).
  MazeWorld w({{0, 1, 0}, {1, 1, 1}});
  // The tile of the upper image cell (0, 1). It opens only downwards, through (2, 3) to the
  // crossroad at (3, 3).
  MazeTile* t0 = w.mm.GetTile({1, 3});
  ASSERT_TRUE(t0 && w.mm.IsColosedTile(1, 3));
  const std::vector<MazeTile*> path = MonsterBase::RommingPathFor(w.mm, t0);
  ASSERT_EQ(path.size(), 6u);
  EXPECT_EQ(path[2]->coord(), (Coord{3, 3}));
  auto* mob = engine::GameObject::Create("Monster")->AddComponent<MonsterBase>();
  std::vector<std::string> trace;
  // Set before the monster is placed, so that its first step cannot be missed.
  mob->onPace = [&](const MazeTile* next, bool pause) {
    trace.push_back(pause ? "pause" : next->ToString());
  };
  ASSERT_TRUE(mob->RegenToMap(&w.mm, t0));
  w.Run(30);
  ASSERT_GE(trace.size(), 6u);
  const std::vector<std::string> expected = {"( 2 , 3 )", "( 3 , 3 )", "pause", "( 2 , 3 )", "( 1 , 3 )", "pause"};
  // The pacing goes on for the whole run, so only the first round is compared: out to the
  // crossroad, a pause, back to the end, a pause.
  EXPECT_EQ(std::vector<std::string>(trace.begin(), trace.begin() + 6), expected);
}

TEST(MazeActors, ACriticalHitRaisesTheShakeFlagForAMoment) {
  MazeWorld w({{1, 1}});
  auto* camera = engine::GameObject::Create("Camera")->AddComponent<MazeCamera>();
  auto* player = engine::GameObject::Create("Player")->AddComponent<PlayerController>();
  player->mm = &w.mm;
  player->camera = camera;
  ASSERT_TRUE(player->Regen("", {1, 1}, E_MazeDir::Up, 3));
  BalanceBase attacker;
  attacker.pa = 1;  // weak, and the player is made to stand many hits
  player->hp = 1e6f;
  const engine::Vec3 before = camera->gameObject()->transform.Position();
  bool critical = false;
  // Hits are rolled until the first critical one; each plain hit before it must leave the flag
  // down.
  for (int i = 0; i < 200 && !critical; ++i) {
    const BalanceHitResult r = player->TakeDamage(E_AttackType::PA, &attacker);
    critical = r.isCir;
    if (!critical) EXPECT_FALSE(camera->IsShakeFlag());
  }
  ASSERT_TRUE(critical);
  EXPECT_TRUE(camera->IsShakeFlag());
  w.Run(0.1f);
  EXPECT_TRUE(camera->IsShakeFlag());
  w.Run(0.1f);
  // The flag is still up after about 0.1 s and down after about 0.2 s, so a longer or shorter
  // shake has to change these two runs.
  EXPECT_FALSE(camera->IsShakeFlag());
  // The shake must put the camera back exactly where it was, without a remainder that would add up
  // over many hits.
  EXPECT_EQ(camera->gameObject()->transform.Position(), before);
}

TEST(MazeActors, AutoplayFinishesARun) {
  for (int32_t seed : {1, 2, 3}) {
    engine::World world;
    engine::Random::InitState(seed);
    auto* stage = engine::GameObject::Create("Maze")->AddComponent<MazeStage>();
    stage->autoplay = true;
    std::optional<MazeRunResult> result;
    int lines = 0;
    // Both callbacks are in place before Build, so nothing reported while the maze is set up is
    // lost. Setting MAZE_TRACE in the environment prints the lines.
    stage->services.event = [&](const std::string& line) {
      ++lines;
      if (std::getenv("MAZE_TRACE")) std::printf("%s\n", line.c_str());
    };
    stage->services.finished = [&](const MazeRunResult& r) { result = r; };
    ASSERT_TRUE(stage->Build(seed));
    // At most 18000 frames, which is 300 s of game time, so a run that never finishes fails the
    // check below instead of hanging the test.
    for (int frame = 0; frame < 60 * 300 && !result; ++frame) world.Step(1 / 60.0f);
    ASSERT_TRUE(result.has_value()) << seed;
    EXPECT_TRUE(result->reachedExit) << seed;
    EXPECT_GT(result->seconds, 0);
    EXPECT_GT(lines, 2);
  }
}
