// The text layout shared by every data sheet: lines end in CR LF (a lone LF does not end a
// line), columns are separated by tabs, and a line is a record line exactly when its first
// column is the single character "#". Everything else (headings, notes, empty lines) is skipped.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Where and why a parse stopped: `line` is 1-based (0 when there was no text at all).
struct SheetFault {
  int line = 0;
  std::string message;
};

// One record line: its 1-based line number and its columns (column 0 is the "#" marker).
struct SheetLine {
  int number = 0;
  std::vector<std::string_view> cols;  // views into the sheet text
};

// The parse operation of a record type: no array when the text is missing or a line is faulty;
// `fault`, when given, receives the line that failed.
template <typename T>
using SheetParser = std::optional<std::vector<T>> (*)(const std::string* file, SheetFault* fault);

// Which line ends split a text: the sheets' CR LF only (a lone LF or CR stays inside the
// line), or any of CR LF, LF and CR (files a person writes in any editor).
enum class LineEnds { CrLf, Any };
// Every line of the text, split at its line ends; empty lines stay, and so does the empty
// piece after a last line end.
std::vector<std::string_view> SplitSheetLines(std::string_view text, LineEnds ends = LineEnds::CrLf);
// Calls `each(line)` for every record line of the text, in file order. One SheetLine serves
// every call (its columns are views into the text), so reading a sheet leaves no lines behind.
template <typename Each>
void ForEachSheetRecordLine(std::string_view text, Each&& each) {
  SheetLine record;
  int number = 0;
  for (size_t start = 0; start <= text.size();) {
    const size_t end = text.find("\r\n", start);
    const std::string_view line = text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    ++number;
    start = end == std::string_view::npos ? text.size() + 1 : end + 2;
    if (line.empty() || line[0] != '#' || (line.size() > 1 && line[1] != '\t')) continue;
    record.number = number;
    record.cols.clear();
    for (size_t from = 0;;) {
      const size_t tab = line.find('\t', from);
      record.cols.push_back(line.substr(from, tab == std::string_view::npos ? std::string_view::npos : tab - from));
      if (tab == std::string_view::npos) break;
      from = tab + 1;
    }
    each(static_cast<const SheetLine&>(record));
  }
}
// The record lines of the text, in file order.
std::vector<SheetLine> SheetRecordLines(std::string_view text);
// A decimal 32-bit signed integer with an optional sign and surrounding white space.
std::optional<int32_t> ParseSheetInt(std::string_view text);
// True when the text is empty or only white space (ASCII and every Unicode space).
bool IsBlankText(std::string_view text);
// `text` without the white space around it (ASCII, every Unicode space, byte-order marks).
std::string_view TrimBlanks(std::string_view text);
// `text` with every occurrence of `from` replaced by `to`.
std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to);
