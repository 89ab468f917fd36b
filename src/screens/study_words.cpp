/*
 * Turns word data and learning history into what the study screens show: rich text, row positions
 * and font sizes. The functions keep no state; dictionary, history and the current day come in as
 * arguments. Searches trim and fold the typed text before comparing. Review lists pass each word's
 * history record through InReviewList, and label sizes come from a line-wrapping estimate that
 * FitFontSize repeats at smaller and smaller sizes.
 */
#include "screens/study_words.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <set>
#include <utility>

#include "engine/ui/rich_text.h"
#include "screens/screen_format.h"

namespace Screens {
namespace {

// Bytes outside A-Z pass unchanged, so multi-byte UTF-8 text survives and a folded string keeps
// its byte length; the searches below rely on that when they compare sizes first.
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
  // Starts with one line, so empty text still counts as a line, and a trailing newline adds an
  // empty one.
  std::vector<std::vector<char32_t>> lines(1);
  for (size_t i = 0; i < plain.size();) {
    const unsigned char b = static_cast<unsigned char>(plain[i]);
    // The top bits of the first UTF-8 byte give the sequence length; a stray continuation byte
    // counts as one code point. "사" is EC 82 AC: length 3, 0xEC & 0x0F = 0xC, then six bits from
    // each following byte give 0xC0AC, in the Hangul range of Advance.
    const size_t len = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 1;
    char32_t cp = len == 1 ? b : len == 2 ? (b & 0x1F) : len == 3 ? (b & 0x0F) : (b & 0x07);
    // The bound on i + k keeps a sequence cut off at the end of the text from reading past it.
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
      // A blank after the comma stays in the piece, and an empty meaning still gives one line of
      // five blanks.
      out += "     " + mean.substr(start, comma == std::string::npos ? std::string::npos : comma - start) + '\n';
      if (comma == std::string::npos) break;
      start = comma + 1;
    }
    out += '\n';
  }
  return out;
}

// Integer division drops the remainder: target 37 with 10 rows gives 37 / 10 * 10 = 30. A page
// size of zero or less gives 0 instead of dividing by it.
int PageStart(int target, int pageSize) { return pageSize > 0 ? target / pageSize * pageSize : 0; }

int StepPage(int target, int pages, int pageSize, int dictionarySize) {
  if (dictionarySize <= 0) return 0;
  const long next = static_cast<long>(target) + static_cast<long>(pages) * pageSize;
  // The result is a position and not a page start. With 100 words and pages of 10, 95 steps
  // forward to 105 and is held at 99; 5 steps back to -5 and is held at 0.
  return static_cast<int>(std::clamp<long>(next, 0, dictionarySize - 1));
}

std::string FinderLabel(float v, int dictionarySize) {
  // The rate divides by the count while the label shows the last position: 25 of 100 words reads
  // "25 / 99 ( 25% )".
  const float rate = dictionarySize > 0 ? v / static_cast<float>(dictionarySize) : 0;
  return FormatText("{0} / {1} ( {2} )", {std::to_string(static_cast<int>(v)), std::to_string(dictionarySize - 1),
                                         Percent(rate)});
}

std::optional<int> FindWordPosition(const SheetMyDic& sheet, const std::string& typed) {
  const std::string word = Trimmed(typed);
  if (word.empty()) return std::nullopt;
  // Both look-ups in the map come before the scan of the sheet, so an exact spelling wins over an
  // earlier record that differs only in case.
  for (const std::string& exact : {word, Folded(word)})
    if (auto it = sheet.dic.find(exact); it != sheet.dic.end()) return it->second->seqNum;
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
    // Puts the measured word, with the blank before it, on the current line or the next. When it
    // wraps, the blank is dropped so the new line starts at the word. The test on x keeps a word
    // that is too wide from leaving an empty line above it.
    auto place = [&] {
      if (x > 0 && x + pending + wordWidth > width) {
        ++used;
        x = 0;
        pending = 0;
      }
      x += pending + wordWidth;
      // Breaks a word wider than the line: 25 units in a width of 10 leave 15, then 5, and take
      // three lines in all.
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
        // Places any Latin word still being measured, then the character as a word of its own. At
        // size 1 and width 3, four Hangul syllables fill x to 3 and the fourth wraps, giving two
        // lines.
        place();  // CJK text breaks between any two characters
        wordWidth = a;
        place();
      } else {
        wordWidth += a;
      }
    }
    // The last word has no blank after it to trigger its placement.
    place();
    lines += used;
  }
  return std::max(lines, 1);
}

float FitFontSize(const std::string& text, float width, float height, float maxSize, float minSize) {
  // Goes down in whole steps. For one line in a height of 20, size 16 needs 20.8 and fails, while
  // 15 needs 19.5 and fits. minSize is returned untested, so text may still overflow there.
  for (float size = maxSize; size > minSize; size -= 1) {
    if (EstimatedLines(text, width, size) * size * kLineHeight <= height) return size;
  }
  return minSize;
}

// ---- the review's lists

bool InReviewList(const QOR::WordRecord* record, E_ReviewTitleState list, int32_t today) {
  const int v = static_cast<int>(list);
  if (v < 0 || v > static_cast<int>(E_ReviewTitleState::Day30X)) return false;
  // The enum's numbering carries the meaning: odd values are the X forms and v / 2 picks the
  // period. Day7X is 5, so missedOnly is true and kDays[2] gives 7 days. New entries must keep
  // these pairs and extend kDays.
  const bool missedOnly = v % 2 == 1;
  constexpr int kDays[] = {0, 1, 7, 14, 30};  // Total, Today, Day7, Day14, Day30
  const int days = kDays[v / 2];
  // Total is settled before the null check because it also holds words without a record.
  if (days == 0 && !missedOnly) return true;
  if (!record) return false;
  if (missedOnly && !record->Missed()) return false;
  // A day after today (the clock was set back) counts as recent rather than dropping the word.
  return days == 0 || (record->lastSeenDay > 0 && today - record->lastSeenDay < days);
}

std::vector<int> ReviewRows(const std::vector<MyDicInfo>& words, bool myWords, const QOR::WordHistory& history,
                            E_ReviewTitleState list, int32_t today) {
  std::vector<int> rows;
  // Total needs no history, so its rows are simply 0 to size - 1.
  if (list == E_ReviewTitleState::Total) {
    rows.resize(words.size());
    std::iota(rows.begin(), rows.end(), 0);
    return rows;
  }
  // One look-up per word: a few milliseconds for the whole dictionary, once per change of list.
  for (size_t i = 0; i < words.size(); ++i)
    if (InReviewList(history.Find(QOR::HistoryKey(words[i], myWords)), list, today)) rows.push_back(static_cast<int>(i));
  return rows;
}

std::optional<int> FindInWords(const std::vector<MyDicInfo>& words, const std::string& typed) {
  const std::string word = Trimmed(typed);
  if (word.empty()) return std::nullopt;
  const std::string key = Folded(word);
  // Each spelling is tried over the whole list before the next, so an exact match further down
  // wins over an earlier one in another case. The result is an index into `words`, not a seqNum.
  for (const std::string& exact : {word, key})
    for (size_t i = 0; i < words.size(); ++i)
      if (words[i].id == exact) return static_cast<int>(i);
  for (size_t i = 0; i < words.size(); ++i)
    if (words[i].id.size() == key.size() && Folded(words[i].id) == key) return static_cast<int>(i);
  return std::nullopt;
}

std::string ReviewCountsText(const QOR::WordRecord* record, const std::string& format) {
  if (!record || record->dealt == 0) return {};
  const int missed = record->wrongPaired + record->timedOut;
  std::string out = FormatText(format, {std::to_string(record->dealt), std::to_string(record->cleared), std::to_string(missed)});
  if (!record->confusedWith.empty()) out += " \u2194 " + record->confusedWith;
  return out;
}

// ---- the result screens' mistakes

const MyDicInfo* RecordOfKey(const std::string& key, const SheetMyDic* dictionary, const std::vector<MyDicInfo>* myWords) {
  const std::string word(QOR::HistoryWord(key));
  // rfind from position 0 tests for the prefix only. A "my:" key never falls back to the
  // dictionary, even when the same spelling exists there.
  if (key.rfind("my:", 0) == 0) {
    if (!myWords) return nullptr;
    for (const MyDicInfo& w : *myWords)
      if (w.id == word) return &w;
    return nullptr;
  }
  if (!dictionary) return nullptr;
  auto it = dictionary->dic.find(word);
  return it == dictionary->dic.end() ? nullptr : it->second;
}

std::string RoundMistakesText(const std::vector<QOR::RoundLearning::Confusion>& confusions,
                              const std::vector<std::string>* left, const SheetMyDic* dictionary,
                              const std::vector<MyDicInfo>* myWords, engine::SystemLanguage lang,
                              const std::string& confusedTitle, const std::string& leftTitle,
                              const engine::Color& titleColor, const engine::Color& wordColor) {
  std::string out;
  // Holds the pairs already written; the lines themselves keep the order of `confusions`.
  std::set<std::pair<std::string, std::string>> listed;
  for (const QOR::RoundLearning::Confusion& c : confusions) {
    const std::string word(QOR::HistoryWord(c.word));
    if (word.empty() || !listed.emplace(word, c.otherText).second) continue;
    // The title is written with the first line that survives the skips, so it never stands alone.
    if (out.empty()) out = Colored(confusedTitle, titleColor) + '\n';
    out += Colored(word, wordColor) + " \u2194 " + c.otherText + '\n';
  }
  if (left && !left->empty()) {
    // Gathered apart, because the title and the empty line before it are added only if some key
    // gave a word.
    std::string lines;
    for (const std::string& key : *left) {
      const std::string word(QOR::HistoryWord(key));
      if (word.empty()) continue;
      const MyDicInfo* record = RecordOfKey(key, dictionary, myWords);
      lines += Colored(word, wordColor);
      // A word without a record is still listed, just without a meaning.
      if (record) lines += " : " + SpaceCommas(record->GetMean(lang));
      lines += '\n';
    }
    if (!lines.empty()) {
      if (!out.empty()) out += '\n';
      out += Colored(leftTitle, titleColor) + '\n' + lines;
    }
  }
  if (!out.empty() && out.back() == '\n') out.pop_back();
  return out;
}

}  // namespace Screens
