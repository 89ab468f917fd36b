// The board's searches and builds on 512 seeded boards of 9 words (18 tiles on 12 x 4), and a
// report of how the simulated play-through behaves over 10,000 seeds. The searches run on one
// board object whose tiles are set to each seeded deal in turn, outside the timed part.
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

// One seeded deal: every cell's content and state, and the tiles of each pair.
struct Deal {
  struct Cell {
    int32_t seq;
    bool isWord;
    E_BoardItemState state;
  };
  std::vector<Cell> cells;
  std::vector<std::pair<engine::Vec3Int, engine::Vec3Int>> pairs;  // word cell, meaning cell
};

// A world with a board object and a 9-word dictionary.
struct BoardRig {
  engine::World world;
  SheetMyDic sheet;
  Molbane* board = nullptr;
  std::optional<TestWord> words;

  BoardRig() {
    for (int i = 0; i < 9; ++i) {
      MyDicInfo d;
      d.id = "word" + std::to_string(i);
      d.meanKorea = "뜻" + std::to_string(i) + ",의미";
      d.seqNum = i;
      sheet.arr.push_back(d);
    }
    words.emplace(&sheet);
    for (int i = 0; i < 9; ++i) words->_wordsIndexs.push_back(i);
    engine::GameObject* obj = engine::GameObject::Create("Molbane");
    obj->AddComponent<engine::Grid>();
    board = obj->AddComponent<Molbane>();
  }
  bool Build(int seed) { return board->_GenerateBoard(12, 4, {2, 1, 1}, 18, seed, *words); }

  Deal Capture() const {
    Deal d;
    std::vector<engine::Vec3Int> word(9), mean(9);
    for (int y = 0; y < board->rowCount; ++y)
      for (int x = 0; x < board->colCount; ++x) {
        const BoardItemWord* t = board->ItemAt({x, y, 0});
        d.cells.push_back({t->seqNum, t->isEnglishWord, t->m_State});
        if (t->m_State == E_BoardItemState::Used) (t->isEnglishWord ? word : mean)[t->seqNum] = {x, y, 0};
      }
    for (int i = 0; i < 9; ++i) d.pairs.push_back({word[i], mean[i]});
    return d;
  }
  void Apply(const Deal& d) {
    size_t i = 0;
    for (int y = 0; y < board->rowCount; ++y)
      for (int x = 0; x < board->colCount; ++x, ++i) {
        BoardItemWord* t = board->ItemAt({x, y, 0});
        t->seqNum = d.cells[i].seq;
        t->isEnglishWord = d.cells[i].isWord;
        t->m_State = d.cells[i].state;
      }
  }
};

const std::vector<Deal>& Deals(BoardRig& rig) {
  static std::vector<Deal> deals;
  if (deals.empty()) {
    for (int s = 0; s < kBoards; ++s) {
      rig.Build(s);
      deals.push_back(rig.Capture());
    }
    rig.world.Step(0);
  }
  return deals;
}

void BM_MatchCheck(benchmark::State& state) {
  BoardRig rig;
  const auto& deals = Deals(rig);
  rig.Build(0);
  constexpr int kRepeat = 16;
  size_t n = 0;
  int64_t connected = 0;
  for (auto _ : state) {
    const Deal& d = deals[n++ % deals.size()];
    rig.Apply(d);
    std::optional<CornerPath> path;
    const auto start = Clock::now();
    for (int r = 0; r < kRepeat; ++r)
      for (const auto& [a, b] : d.pairs) connected += rig.board->MatchCheck(rig.board->ItemAt(a), rig.board->ItemAt(b), path);
    state.SetIterationTime(Seconds(start, Clock::now()) / (kRepeat * d.pairs.size()));
  }
  state.counters["connected"] = static_cast<double>(connected) / static_cast<double>(state.iterations() * kRepeat * 9);
}
BENCHMARK(BM_MatchCheck)->UseManualTime()->Iterations(20 * kBoards)->Repetitions(5)->ReportAggregatesOnly();

void BM_FindMatchingCountAll(benchmark::State& state) {
  BoardRig rig;
  const auto& deals = Deals(rig);
  rig.Build(0);
  constexpr int kRepeat = 8;
  size_t n = 0;
  int64_t pairs = 0;
  for (auto _ : state) {
    rig.Apply(deals[n++ % deals.size()]);
    const auto start = Clock::now();
    for (int r = 0; r < kRepeat; ++r) pairs += rig.board->FindMatchingCountAll();
    state.SetIterationTime(Seconds(start, Clock::now()) / kRepeat);
  }
  state.counters["pairs"] = static_cast<double>(pairs) / static_cast<double>(state.iterations() * kRepeat);
}
BENCHMARK(BM_FindMatchingCountAll)->UseManualTime()->Iterations(10 * kBoards)->Repetitions(5)->ReportAggregatesOnly();

void BM_FillContents(benchmark::State& state) {
  BoardRig rig;
  rig.Build(0);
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

// The whole build for 9 words: 84 tile objects from the template, the fill, the tear-down of
// the previous board (its objects go at the end of the frame, outside the timing).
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
  rig.Build(0);
  constexpr int kSeeds = 10000;
  double redeals = 0, cleared = 0;
  for (auto _ : state) {
    redeals = cleared = 0;
    for (int s = 0; s < kSeeds; ++s) {
      rig.board->ClearContents();
      rig.board->seed = s;
      rig.board->FillContents(false);
      redeals += rig.board->lastFillRedeals;
      cleared += rig.board->lastFillCleared;
    }
  }
  state.counters["mean_redeals"] = redeals / kSeeds;
  state.counters["cleared_share"] = cleared / kSeeds;
}
BENCHMARK(BM_SimulationReport)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
