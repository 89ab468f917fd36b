// Start-up cost of the data sheets: parsing a 10,000-word dictionary and building its id
// dictionary must stay well under 20 ms; and one round's word selection, the seed's draw and
// the review schedule's over a learner's history of a few thousand words.
#include <benchmark/benchmark.h>

#include <string>

#include "data/sheets.h"
#include "data/test_word.h"
#include "engine/log.h"
#include "progress/review_schedule.h"

namespace {

constexpr int kWords = 10000;

// A dictionary sheet of `kWords` distinct words with meanings of typical length.
const std::string& GeneratedDictionary() {
  static const std::string text = [] {
    std::string t = "id\tgrade\tpumsa\tnumber\tkorea\tenglish\tjapan\tchina\tspain\r\n";
    for (int i = 0; i < kWords; ++i) {
      const std::string n = std::to_string(i);
      t += "#\tword" + n + "\t" + std::to_string(1 + i % 5) + "\tNV\t" + n +
           "\t사과,능금,사과나무의 열매\tan apple\tりんご、林檎\t苹果\tmanzana, fruta\r\n";
    }
    return t;
  }();
  return text;
}

void BM_LoadDictionary10k(benchmark::State& state) {
  const std::string& text = GeneratedDictionary();
  const bool logWas = engine::Log::Enabled();
  engine::Log::SetEnabled(false);
  for (auto _ : state) {
    SheetMyDic sheet;
    sheet.LoadFromText(text);
    if (sheet.dic.size() != kWords) state.SkipWithError("dictionary not built");
    benchmark::DoNotOptimize(sheet.dic.size());
  }
  engine::Log::SetEnabled(logWas);
  state.SetItemsProcessed(state.iterations() * kWords);
}
BENCHMARK(BM_LoadDictionary10k)->Unit(benchmark::kMillisecond);

void BM_GenerateRoundWords(benchmark::State& state) {
  const bool logWas = engine::Log::Enabled();
  engine::Log::SetEnabled(false);
  SheetMyDic sheet;
  sheet.LoadFromText(GeneratedDictionary());
  TestWord words(&sheet);
  int level = 0;
  for (auto _ : state) {
    words._GenerateWords(level, 9, false);
    level = (level + 997) % kWords;
    benchmark::DoNotOptimize(words._wordsIndexs.data());
  }
  engine::Log::SetEnabled(logWas);
}
BENCHMARK(BM_GenerateRoundWords);

// At round start, once: well under a millisecond even at the dictionary's end.
void BM_ReviewRoundWords(benchmark::State& state) {
  const bool logWas = engine::Log::Enabled();
  engine::Log::SetEnabled(false);
  // Meanings apart, as in the real dictionary (the generated one shares its meanings).
  std::string text;
  for (int i = 0; i < kWords; ++i) {
    const std::string n = std::to_string(i);
    text += "#\tword" + n + "\t1\tN\t0\t뜻" + n + ",의미" + n + "\ta\tb\tc\td\r\n";
  }
  SheetMyDic sheet;
  sheet.LoadFromText(text);
  QOR::WordHistory history;
  for (int i = 0; i < 3000; ++i) {
    QOR::WordRecord& r = history.At(sheet.arr[static_cast<size_t>(i * 3)].id);
    QOR::Review::Schedule(r, i % 4 == 0 ? QOR::E_Grade::Missed : QOR::E_Grade::Good, static_cast<uint32_t>(i % 50));
  }
  for (int i = 0; i < 60; ++i) history.NextRound();
  engine::Rng rnd(1);
  for (auto _ : state) {
    const auto words = QOR::Review::DrawRoundWords(&history, sheet.arr, kWords - 1, 8, false, rnd);
    if (words.size() != 9) state.SkipWithError("the round lost words");
    benchmark::DoNotOptimize(words.data());
  }
  engine::Log::SetEnabled(logWas);
}
BENCHMARK(BM_ReviewRoundWords)->Unit(benchmark::kMicrosecond);

}  // namespace
