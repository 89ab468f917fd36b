// The sheet reader on arbitrary text: the line splitter, the three sheet parsers as the game
// runs them (parse, then the enable step that builds the id table), the player's word-file
// reader and the sheet checker. Besides not crashing, each reader keeps its own promises:
// record lines start with the "#" column and rebuild their line, a parse that succeeds
// gives one record per record line, and word-file entries come out trimmed and non-empty.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "data/custom_words.h"
#include "data/sheet_checker.h"
#include "data/sheet_format.h"
#include "data/sheets.h"
#include "fuzz_support.h"

namespace {

void CheckRecordLines(std::string_view text) {
  const std::vector<std::string_view> lines = SplitSheetLines(text);
  const std::vector<SheetLine> records = SheetRecordLines(text);
  FUZZ_CHECK(records.size() <= lines.size());
  int previous = 0;
  for (const SheetLine& r : records) {
    FUZZ_CHECK(r.number > previous && r.number <= static_cast<int>(lines.size()));
    previous = r.number;
    FUZZ_CHECK(!r.cols.empty() && r.cols[0] == "#");
    std::string joined;
    for (size_t i = 0; i < r.cols.size(); ++i) {
      if (i) joined += '\t';
      joined.append(r.cols[i]);
    }
    FUZZ_CHECK(joined == lines[r.number - 1]);
  }
}

void CheckTextHelpers(std::string_view text) {
  const std::string_view trimmed = TrimBlanks(text);
  FUZZ_CHECK(TrimBlanks(trimmed) == trimmed);
  FUZZ_CHECK(trimmed.empty() == IsBlankText(text));
  if (!trimmed.empty()) FUZZ_CHECK(trimmed.data() >= text.data() && trimmed.data() + trimmed.size() <= text.data() + text.size());
  if (auto n = ParseSheetInt(text.substr(0, 16))) FUZZ_CHECK(ParseSheetInt(std::to_string(*n)) == n);
}

template <typename Sheet>
void LoadAsTheGameDoes(const std::string& text, size_t recordLines) {
  Sheet sheet;
  const bool loaded = sheet.LoadFromText(text);
  FUZZ_CHECK(loaded == !sheet.arr.empty());
  if (loaded) {
    FUZZ_CHECK(sheet.arr.size() == recordLines);
    FUZZ_CHECK(sheet.lastFault.line == 0);
    FUZZ_CHECK(sheet.dic.size() <= sheet.arr.size());
    for (const auto& record : sheet.arr) FUZZ_CHECK(sheet.Find(record.GetId()) != nullptr);
  }
}

void CheckWordFile(std::string_view text) {
  constexpr size_t kMax = 50;
  const std::vector<MyDicInfo> words = ParseCustomWords(text, kMax);
  FUZZ_CHECK(words.size() <= kMax);
  for (size_t i = 0; i < words.size(); ++i) {
    const MyDicInfo& w = words[i];
    FUZZ_CHECK(!w.id.empty() && !w.meanKorea.empty());
    FUZZ_CHECK(TrimBlanks(w.id) == w.id && TrimBlanks(w.meanKorea) == w.meanKorea);
    FUZZ_CHECK(w.id.find('"') == std::string::npos && w.meanKorea.find('"') == std::string::npos);
    FUZZ_CHECK(w.id.find_first_of("\t\r\n") == std::string::npos);
    FUZZ_CHECK(w.seqNum == static_cast<int32_t>(i));
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::SilenceLog();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  CheckRecordLines(text);
  CheckTextHelpers(text);
  const size_t recordLines = SheetRecordLines(text).size();
  LoadAsTheGameDoes<SheetMyDic>(text, recordLines);
  LoadAsTheGameDoes<SheetTextInfo>(text, recordLines);
  LoadAsTheGameDoes<SheetStageInfo>(text, recordLines);
  CheckWordFile(text);
  // The checker reads every line again with the record parsers and the script tests.
  const SheetReport dictionary = CheckDictionarySheet(text, "");
  const SheetReport texts = CheckTextSheet(text);
  const SheetReport stages = CheckStageSheet(text);
  FUZZ_CHECK(dictionary.records >= 0 && texts.records >= 0 && stages.records >= 0);
  return 0;
}
