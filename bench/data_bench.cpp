// Start-up cost of the data sheets: parsing a 10,000-word dictionary and building its id
// dictionary must stay well under 20 ms; and one round's word selection.
#include <benchmark/benchmark.h>

#include <string>

#include "data/sheets.h"
#include "data/test_word.h"
#include "engine/log.h"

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

}  // namespace
