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

std::vector<std::string_view> CustomWordLines(std::string_view text) {
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark) text.remove_prefix(kByteOrderMark.size());
  std::vector<std::string_view> lines = SplitSheetLines(text, LineEnds::Any);
  // A line end closes its line; nothing follows the last one.
  if (!lines.empty() && lines.back().empty()) lines.pop_back();
  return lines;
}

std::string TextList(const std::vector<std::string_view>& texts) {
  std::string out = "[";
  for (size_t i = 0; i < texts.size(); ++i) {
    if (i) out += ", ";
    out += '"';
    out += texts[i];
    out += '"';
  }
  return out + "]";
}

std::vector<MyDicInfo> ParseCustomWords(std::string_view text, size_t maxWords) {
  std::vector<MyDicInfo> words;
  for (std::string_view line : CustomWordLines(text)) {
    if (words.size() >= maxWords) break;
    std::vector<std::string_view> columns;
    for (size_t from = 0;;) {
      const size_t tab = line.find('\t', from);
      columns.push_back(line.substr(from, tab == std::string_view::npos ? tab : tab - from));
      if (tab == std::string_view::npos) break;
      from = tab + 1;
    }
    MyDicInfo w;
    if (columns.size() >= 2) {
      w.id = Clean(columns[0]);
      w.meanKorea = Clean(columns[1]);
    }
    // A word or a meaning that is empty would show as a blank tile: such a line is skipped too.
    if (w.id.empty() || w.meanKorea.empty()) {
      engine::Log::Infof("Error ", TextList(columns));
      continue;
    }
    w.grade = 1;
    w.pumsa = QOR::E_Pumsa::Noun;
    w.simpleNumber = w.seqNum = static_cast<int32_t>(words.size());
    w.meanEnglish = w.meanJapan = w.meanChina = w.meanSpain = w.id;
    engine::Log::Infof(w.id, " ", w.meanKorea);
    words.push_back(std::move(w));
  }
  return words;
}
