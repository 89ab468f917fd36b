// The board's searches and builds on 512 seeded boards of 9 words (18 tiles on 12 x 4), the
// pair count on a large board (192 tiles on 32 x 16), and a report of how the simulated
// play-through behaves over 10,000 seeds. Each seeded deal is made by the fill, outside the
// timed part; the searches then run on it.
#include <benchmark/benchmark.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "board/molbane.h"
#include "data/sheets.h"
#include "data/test_word.h"
#include "engine/world.h"
#include "engine/world2d/grid.h"

namespace {

constexpr int kBoards = 512;
using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

// A world with a board object and a dictionary of `wordCount` words, all dealt each round.
struct BoardRig {
  engine::World world;
  SheetMyDic sheet;
  Molbane* board = nullptr;
  std::optional<TestWord> words;
  int rows, cols;

  BoardRig(int rowCnt = 12, int colCnt = 4, int wordCount = 9) : rows(rowCnt), cols(colCnt) {
    for (int i = 0; i < wordCount; ++i) {
      MyDicInfo d;
      d.id = "word" + std::to_string(i);
      d.meanKorea = "뜻" + std::to_string(i) + ",의미" + std::to_string(i);
      d.seqNum = i;
      sheet.arr.push_back(d);
    }
    words.emplace(&sheet);
    for (int i = 0; i < wordCount; ++i) words->_wordsIndexs.push_back(i);
    engine::GameObject* obj = engine::GameObject::Create("Molbane");
    obj->AddComponent<engine::Grid>();
    board = obj->AddComponent<Molbane>();
    Build(0);
  }
  bool Build(int seed) {
    return board->_GenerateBoard(rows, cols, {2, 1, 1}, 2 * words->totalwordCnt(), seed, *words);
  }
  // The board dealt for `seed`, as a build with that seed deals it.
  void Deal(int seed) {
    board->ClearContents();
    board->seed = seed;
    board->FillContents(false);
  }
  // The two tiles of every word on the board.
  std::vector<std::pair<BoardItemWord*, BoardItemWord*>> Pairs() const {
    std::vector<std::pair<BoardItemWord*, BoardItemWord*>> pairs(static_cast<size_t>(words->totalwordCnt()));
    for (int y = 0; y < board->rowCount; ++y)
      for (int x = 0; x < board->colCount; ++x)
        if (BoardItemWord* t = board->ItemAt({x, y, 0}); t->m_State == E_BoardItemState::Used)
          (t->isEnglishWord ? pairs[static_cast<size_t>(t->seqNum)].first : pairs[static_cast<size_t>(t->seqNum)].second) = t;
    return pairs;
  }
};

// Target: under 20 ns a test, on the 512 seeded boards.
void BM_MatchCheck(benchmark::State& state) {
  BoardRig rig;
  constexpr int kRepeat = 16;
  int n = 0;
  int64_t connected = 0, tests = 0;
  for (auto _ : state) {
    rig.Deal(n++ % kBoards);
    const auto pairs = rig.Pairs();
    std::optional<CornerPath> path;
    const auto start = Clock::now();
    for (int r = 0; r < kRepeat; ++r)
      for (const auto& [a, b] : pairs) connected += rig.board->MatchCheck(a, b, path);
    state.SetIterationTime(Seconds(start, Clock::now()) / static_cast<double>(kRepeat * pairs.size()));
    tests += static_cast<int64_t>(kRepeat * pairs.size());
  }
  state.counters["connected"] = static_cast<double>(connected) / static_cast<double>(tests);
}
BENCHMARK(BM_MatchCheck)->UseManualTime()->Iterations(20 * kBoards)->Repetitions(5)->ReportAggregatesOnly();

// Target: under 0.2 µs on the 512 seeded boards (18 tiles); under 3 µs on a 32 x 16 board with 96 pairs.
void CountAll(benchmark::State& state, BoardRig& rig) {
  constexpr int kRepeat = 8;
  int n = 0;
  int64_t pairs = 0;
  for (auto _ : state) {
    rig.Deal(n++ % kBoards);
    const auto start = Clock::now();
    for (int r = 0; r < kRepeat; ++r) pairs += rig.board->FindMatchingCountAll();
    state.SetIterationTime(Seconds(start, Clock::now()) / kRepeat);
  }
  state.counters["pairs"] = static_cast<double>(pairs) / static_cast<double>(state.iterations() * kRepeat);
}
void BM_FindMatchingCountAll(benchmark::State& state) {
  BoardRig rig;
  CountAll(state, rig);
}
BENCHMARK(BM_FindMatchingCountAll)->UseManualTime()->Iterations(10 * kBoards)->Repetitions(5)->ReportAggregatesOnly();
void BM_FindMatchingCountAll32x16(benchmark::State& state) {
  BoardRig rig(32, 16, 96);
  CountAll(state, rig);
}
BENCHMARK(BM_FindMatchingCountAll32x16)->UseManualTime()->Iterations(kBoards)->Repetitions(5)->ReportAggregatesOnly();

// Target: under 1 µs a fill (placement, simulated play, the tiles' words and meanings; their
// labels follow on the first frame, BM_FirstFrameLabels).
void BM_FillContents(benchmark::State& state) {
  BoardRig rig;
  int n = 0;
  for (auto _ : state) {
    rig.board->ClearContents();
    rig.board->seed = n++ % kBoards;
    const auto start = Clock::now();
    benchmark::DoNotOptimize(rig.board->FillContents(false));
    state.SetIterationTime(Seconds(start, Clock::now()));
  }
}
BENCHMARK(BM_FillContents)->UseManualTime()->Iterations(4 * kBoards)->Repetitions(5)->ReportAggregatesOnly();

// Not a target of its own: what the fill leaves to the first frame that shows the board, the
// 18 dealt tiles' labels (each tile renders its label in its LateUpdate, as the frame does).
void BM_FirstFrameLabels(benchmark::State& state) {
  BoardRig rig;
  int n = 0;
  std::vector<BoardItemWord*> tiles;
  for (auto _ : state) {
    rig.Deal(n++ % kBoards);
    tiles.clear();
    for (const auto& [a, b] : rig.Pairs()) tiles.insert(tiles.end(), {a, b});
    const auto start = Clock::now();
    for (BoardItemWord* t : tiles) t->LateUpdate();
    state.SetIterationTime(Seconds(start, Clock::now()));
  }
}
BENCHMARK(BM_FirstFrameLabels)->UseManualTime()->Iterations(4 * kBoards)->Repetitions(5)->ReportAggregatesOnly();

// Target: under 100 µs. The whole build for 9 words: the tiles (kept from the last board), the
// fill, the tear-down of the previous board (its objects go at the end of the frame, outside the timing).
void BM_GenerateBoard(benchmark::State& state) {
  BoardRig rig;
  int n = 0;
  for (auto _ : state) {
    const auto start = Clock::now();
    benchmark::DoNotOptimize(rig.Build(n++ % kBoards));
    state.SetIterationTime(Seconds(start, Clock::now()));
    rig.world.Step(0);
  }
}
BENCHMARK(BM_GenerateBoard)->UseManualTime()->Iterations(kBoards)->Repetitions(5)->ReportAggregatesOnly();

// How often the simulated play-through had to re-deal, and how often it cleared the board,
// over 10,000 seeds (the fill of a seed deals exactly as a build with that seed).
void BM_SimulationReport(benchmark::State& state) {
  BoardRig rig;
  constexpr int kSeeds = 10000;
  double redeals = 0, cleared = 0;
  for (auto _ : state) {
    redeals = cleared = 0;
    for (int s = 0; s < kSeeds; ++s) {
      rig.Deal(s);
      redeals += rig.board->lastFillRedeals;
      cleared += rig.board->lastFillCleared;
    }
  }
  state.counters["mean_redeals"] = redeals / kSeeds;
  state.counters["cleared_share"] = cleared / kSeeds;
}
BENCHMARK(BM_SimulationReport)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
