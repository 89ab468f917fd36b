// The maze mode: a 64 x 64 cave map (target: under 2 ms), an A* search corner to corner of a
// 65 x 65 maze carved from a full 32 x 32 image (target: under 50 us), and one frame of a
// maze run with its shapes drawn (the round's frame budget holds for it too).
#include <benchmark/benchmark.h>

#include "engine/draw_list.h"
#include "engine/world.h"
#include "engine/world2d/world2d.h"
#include "maze/maze_stage.h"
#include "maze/random_map_generator.h"

namespace {

void BM_CaveMap64(benchmark::State& state) {
  int32_t seed = 0;
  for (auto _ : state) {
    RandomMapGenerator g;
    benchmark::DoNotOptimize(g.GenerateHeightMapToQuad(64 * 64, 64, 64, ++seed, 0.45f));
  }
}
BENCHMARK(BM_CaveMap64)->Unit(benchmark::kMicrosecond);

void BM_AStarAcrossMaze64(benchmark::State& state) {
  MazeManager mm;
  mm.GenerateMazeTileFromImage(MazeImage(32, std::vector<int32_t>(32, 1)), 1, 1, 1, 7);
  mm.MakeNonStopPassage(7);
  MazeTile* from = mm.GetTile(Coord{1, 1});
  MazeTile* to = mm.GetTile(Coord{63, 63});
  int32_t count = 0;
  for (auto _ : state) benchmark::DoNotOptimize(mm.GetPathAStarHeap(from, to, count, 256));
}
BENCHMARK(BM_AStarAcrossMaze64)->Unit(benchmark::kMicrosecond);

void BM_MazeFrame(benchmark::State& state) {
  engine::World world;
  engine::InstallWorld2D(world);
  auto* stage = engine::GameObject::Create("Maze")->AddComponent<MazeStage>();
  stage->autoplay = true;
  stage->Build(3);
  engine::DrawList list;
  for (auto _ : state) {
    world.Step(1 / 57.0f);
    list.Clear();
    engine::DrawWorld2D(list);
    benchmark::DoNotOptimize(list);
  }
}
BENCHMARK(BM_MazeFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
