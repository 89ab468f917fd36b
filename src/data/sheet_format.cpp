#include "data/sheet_format.h"

#include <limits>

std::vector<std::string_view> SplitSheetLines(std::string_view text, LineEnds ends) {
  std::vector<std::string_view> lines;
  size_t start = 0;
  for (;;) {
    const size_t end = ends == LineEnds::CrLf ? text.find("\r\n", start) : text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) {
      lines.push_back(text.substr(start));
      return lines;
    }
    lines.push_back(text.substr(start, end - start));
    const bool crLf = text.compare(end, 2, "\r\n") == 0;
    start = end + (crLf ? 2 : 1);
  }
}

std::vector<SheetLine> SheetRecordLines(std::string_view text) {
  std::vector<SheetLine> records;
  ForEachSheetRecordLine(text, [&](const SheetLine& line) { records.push_back(line); });
  return records;
}

namespace {
bool IsAsciiSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// The blanks a person may type around a text, besides ASCII white space: every Unicode space
// (no-break, the typographic spaces, line and paragraph separators, ideographic) and the
// zero-width no-break space a byte-order mark is made of.
bool IsUnicodeBlank(char32_t c) {
  return c == 0x85 || c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 ||
         c == 0x202F || c == 0x205F || c == 0x3000 || c == 0xFEFF;
}

// The code point of a two- or three-byte UTF-8 sequence at the start of `s` (n: its length),
// or 0 when `s` does not start with one.
char32_t MultiByteAt(std::string_view s, size_t n) {
  if (s.size() < n) return 0;
  const auto b = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
  for (size_t i = 1; i < n; ++i)
    if ((b(i) & 0xC0) != 0x80) return 0;
  if (n == 2 && (b(0) & 0xE0) == 0xC0) return (char32_t(b(0) & 0x1F) << 6) | (b(1) & 0x3F);
  if (n == 3 && (b(0) & 0xF0) == 0xE0) return (char32_t(b(0) & 0x0F) << 12) | (char32_t(b(1) & 0x3F) << 6) | (b(2) & 0x3F);
  return 0;
}

// Length of the white-space character at the start of `s`, 0 when there is none.
size_t SpaceLength(std::string_view s) {
  if (s.empty()) return 0;
  if (IsAsciiSpace(s[0])) return 1;
  for (size_t n : {2, 3})
    if (IsUnicodeBlank(MultiByteAt(s, n))) return n;
  return 0;
}

// Length of the white-space character at the end of `s`, 0 when there is none.
size_t TrailingSpaceLength(std::string_view s) {
  if (s.empty()) return 0;
  if (IsAsciiSpace(s.back())) return 1;
  for (size_t n : {2, 3})
    if (s.size() >= n && IsUnicodeBlank(MultiByteAt(s.substr(s.size() - n), n))) return n;
  return 0;
}
}  // namespace

std::optional<int32_t> ParseSheetInt(std::string_view text) {
  while (!text.empty() && IsAsciiSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsAsciiSpace(text.back())) text.remove_suffix(1);
  bool negative = false;
  if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
    negative = text[0] == '-';
    text.remove_prefix(1);
  }
  if (text.empty()) return std::nullopt;
  int64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
    if (value > int64_t{std::numeric_limits<int32_t>::max()} + 1) return std::nullopt;
  }
  if (negative) value = -value;
  if (value > std::numeric_limits<int32_t>::max()) return std::nullopt;
  return static_cast<int32_t>(value);
}

bool IsBlankText(std::string_view text) { return TrimBlanks(text).empty(); }

std::string_view TrimBlanks(std::string_view text) {
  while (size_t n = SpaceLength(text)) text.remove_prefix(n);
  while (size_t n = TrailingSpaceLength(text)) text.remove_suffix(n);
  return text;
}

std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to) {
  if (from.empty()) return std::string(text);
  std::string out;
  out.reserve(text.size());
  size_t start = 0;
  for (size_t at; (at = text.find(from, start)) != std::string_view::npos; start = at + from.size()) {
    out.append(text.substr(start, at - start));
    out.append(to);
  }
  out.append(text.substr(start));
  return out;
}
