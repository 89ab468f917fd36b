#include "data/custom_words.h"

#include <string>

#include "data/sheet_format.h"
#include "engine/log.h"

namespace {

// A column as the game stores it: trimmed, without double quotes (a spreadsheet's export
// quotes cells that hold commas).
std::string Clean(std::string_view column) {
  std::string out;
  for (char c : TrimBlanks(column))
    if (c != '"') out += c;
  return std::string(TrimBlanks(out));
}

}  // namespace

std::vector<MyDicInfo> ParseCustomWords(std::string_view text, size_t maxWords) {
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark) text.remove_prefix(kByteOrderMark.size());
  std::vector<MyDicInfo> words;
  for (std::string_view line : SplitSheetLines(text, LineEnds::Any)) {
    if (words.size() >= maxWords) break;
    const size_t tab = line.find('\t');
    const size_t end = tab == std::string_view::npos ? tab : line.find('\t', tab + 1);
    MyDicInfo w;
    if (tab != std::string_view::npos) {
      w.id = Clean(line.substr(0, tab));
      w.meanKorea = Clean(line.substr(tab + 1, end == std::string_view::npos ? end : end - tab - 1));
    }
    if (w.id.empty() || w.meanKorea.empty()) {
      if (!IsBlankText(line)) engine::Log::Infof("word file: skipped a line without a word and a meaning: ", line);
      continue;
    }
    w.grade = 1;
    w.pumsa = QOR::E_Pumsa::Noun;
    w.simpleNumber = w.seqNum = static_cast<int32_t>(words.size());
    w.meanEnglish = w.meanJapan = w.meanChina = w.meanSpain = w.id;
    words.push_back(std::move(w));
  }
  return words;
}
