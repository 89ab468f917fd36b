// The review's lists over the whole dictionary (7,086 words) and a learner's history of 3,000
// words met: building a list when the learner changes tabs must stay under 5 ms, so a tab
// answers within the frame it is pressed in.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "progress/word_history.h"
#include "screens/study_words.h"

namespace {

constexpr int kDictionary = 7086;
constexpr int kMet = 3000;
constexpr int32_t kToday = 20000;

struct Deck {
  std::vector<MyDicInfo> words;
  QOR::WordHistory history;
  Deck() {
    for (int i = 0; i < kDictionary; ++i) {
      MyDicInfo w;
      w.id = "word" + std::to_string(i);
      w.seqNum = i;
      words.push_back(w);
    }
    for (int i = 0; i < kMet; ++i) {
      QOR::WordRecord& r = history.At(words[static_cast<size_t>(i * 2)].id);
      r.dealt = 3, r.cleared = 2;
      r.wrongPaired = static_cast<uint16_t>(i % 4 == 0);
      r.lastSeenDay = kToday - i % 30;
    }
  }
};

void BM_ReviewList(benchmark::State& state) {
  static const Deck deck;
  const auto list = static_cast<E_ReviewTitleState>(state.range(0));
  for (auto _ : state) {
    std::vector<int> rows = Screens::ReviewRows(deck.words, false, deck.history, list, kToday);
    benchmark::DoNotOptimize(rows.data());
  }
}
BENCHMARK(BM_ReviewList)
    ->Arg(static_cast<int>(E_ReviewTitleState::Total))
    ->Arg(static_cast<int>(E_ReviewTitleState::Day7))
    ->Arg(static_cast<int>(E_ReviewTitleState::TotalX))
    ->Unit(benchmark::kMicrosecond);

}  // namespace
