#include "screens/study_words.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/rich_text.h"
#include "screens/screen_format.h"

namespace Screens {
namespace {

char FoldAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::string Folded(const std::string& s) {
  std::string out = s;
  std::transform(out.begin(), out.end(), out.begin(), FoldAscii);
  return out;
}

std::string Trimmed(const std::string& s) {
  const char* blanks = " \t\r\n\v\f";
  const size_t first = s.find_first_not_of(blanks);
  if (first == std::string::npos) return {};
  return s.substr(first, s.find_last_not_of(blanks) - first + 1);
}

// The width of one code point in font sizes: CJK ideographs, kana and Hangul are square, Latin
// letters about half as wide (bold a little more), blanks narrower.
float Advance(char32_t cp) {
  if (cp == ' ') return 0.3f;
  if ((cp >= 0x1100 && cp <= 0x11FF) || (cp >= 0x2E80 && cp <= 0x9FFF) || (cp >= 0xAC00 && cp <= 0xD7A3) ||
      (cp >= 0xF900 && cp <= 0xFAFF) || (cp >= 0xFF00 && cp <= 0xFF60))
    return 1.0f;
  if (cp >= 'A' && cp <= 'Z') return 0.68f;
  if (cp == 'm' || cp == 'w' || cp == 'M' || cp == 'W') return 0.85f;
  if (cp == 'i' || cp == 'l' || cp == 'j' || cp == '.' || cp == ',' || cp == '\'' || cp == '|') return 0.3f;
  return 0.58f;
}

// The plain text's code points, line by line (colour tags left out).
std::vector<std::vector<char32_t>> PlainLines(const std::string& text) {
  std::string plain;
  for (const engine::TextSpan& s : engine::ParseColorTags(text, {})) plain += s.text;
  std::vector<std::vector<char32_t>> lines(1);
  for (size_t i = 0; i < plain.size();) {
    const unsigned char b = static_cast<unsigned char>(plain[i]);
    const size_t len = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 1;
    char32_t cp = len == 1 ? b : len == 2 ? (b & 0x1F) : len == 3 ? (b & 0x0F) : (b & 0x07);
    for (size_t k = 1; k < len && i + k < plain.size(); ++k) cp = (cp << 6) | (static_cast<unsigned char>(plain[i + k]) & 0x3F);
    i += len;
    if (cp == '\n') lines.emplace_back();
    else if (cp != '\r') lines.back().push_back(cp);
  }
  return lines;
}

constexpr float kLineHeight = 1.3f;  // line pitch in font sizes (the fonts' own gap included)

}  // namespace

std::string RoundWordListText(const TestWord& words, engine::SystemLanguage lang, const engine::Color& first,
                              const engine::Color& others) {
  std::string out;
  for (int i = 0; i < words.totalwordCnt(); ++i) {
    out += FormatText("{0}. <color=#{1}>{2}</color> ( {3})",
                      {std::to_string(i + 1), HexRgb(i == 0 ? first : others), words._GetWordId(i),
                       std::to_string(words._wordsIndexs[static_cast<size_t>(i)])});
    out += '\n';
    const std::string mean = words._GetWordMean(i, lang);
    size_t start = 0;
    while (true) {
      const size_t comma = mean.find(',', start);
      out += "     " + mean.substr(start, comma == std::string::npos ? std::string::npos : comma - start) + '\n';
      if (comma == std::string::npos) break;
      start = comma + 1;
    }
    out += '\n';
  }
  return out;
}

int PageStart(int target, int pageSize) { return pageSize > 0 ? target / pageSize * pageSize : 0; }

int StepPage(int target, int pages, int pageSize, int dictionarySize) {
  if (dictionarySize <= 0) return 0;
  const long next = static_cast<long>(target) + static_cast<long>(pages) * pageSize;
  return static_cast<int>(std::clamp<long>(next, 0, dictionarySize - 1));
}

std::string FinderLabel(float v, int dictionarySize) {
  const float rate = dictionarySize > 0 ? v / static_cast<float>(dictionarySize) : 0;
  return FormatText("{0} / {1} ( {2} )", {std::to_string(static_cast<int>(v)), std::to_string(dictionarySize - 1),
                                         Percent(rate)});
}

std::optional<int> FindWordPosition(const SheetMyDic& sheet, const std::string& typed) {
  const std::string word = Trimmed(typed);
  if (word.empty()) return std::nullopt;
  for (const std::string& exact : {word, Folded(word)})
    if (auto it = sheet.dic.find(exact); it != sheet.dic.end()) return it->second.seqNum;
  const std::string key = Folded(word);
  for (const MyDicInfo& r : sheet.arr)
    if (r.id.size() == key.size() && Folded(r.id) == key) return r.seqNum;
  return std::nullopt;
}

int EstimatedLines(const std::string& text, float width, float fontSize) {
  if (width <= 0 || fontSize <= 0) return 1;
  int lines = 0;
  for (const auto& line : PlainLines(text)) {
    // Words move to the next line whole; a word wider than the line is broken.
    int used = 1;
    float x = 0;
    float wordWidth = 0;
    float pending = 0;  // the blank before the word being measured
    auto place = [&] {
      if (x > 0 && x + pending + wordWidth > width) {
        ++used;
        x = 0;
        pending = 0;
      }
      x += pending + wordWidth;
      while (x > width) {
        ++used;
        x -= width;
      }
      wordWidth = pending = 0;
    };
    for (char32_t cp : line) {
      const float a = Advance(cp) * fontSize;
      if (cp == ' ') {
        place();
        pending += a;
      } else if (Advance(cp) >= 1.0f) {
        place();  // CJK text breaks between any two characters
        wordWidth = a;
        place();
      } else {
        wordWidth += a;
      }
    }
    place();
    lines += used;
  }
  return std::max(lines, 1);
}

float FitFontSize(const std::string& text, float width, float height, float maxSize, float minSize) {
  for (float size = maxSize; size > minSize; size -= 1) {
    if (EstimatedLines(text, width, size) * size * kLineHeight <= height) return size;
  }
  return minSize;
}

}  // namespace Screens
