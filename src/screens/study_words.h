// What the word-study screens compute, kept apart from their widgets: the round's word list as
// rich text, the page arithmetic of the dictionary review, the finder's position label, the
// word lookup of both search boxes, a font size that keeps a label inside its rectangle, the
// review's lists by period and mistakes with each row's counts, and the result screens' list
// of the round's mistakes.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "data/sheets.h"
#include "data/test_word.h"
#include "engine/language.h"
#include "engine/math.h"
#include "progress/round_learning.h"
#include "progress/word_history.h"

// The review lists by period (all words, today, the last 7, 14 and 30 days), each in a plain
// form and an X form that keeps only the words missed (wrongly paired or left at a time-out).
enum class E_ReviewTitleState : int32_t {
  Total = 0, TotalX = 1, Today = 2, TodayX = 3, Day7 = 4, Day7X = 5, Day14 = 6, Day14X = 7, Day30 = 8, Day30X = 9,
};

namespace Screens {

// The round's words, one entry each: "{n}. <color=#RRGGBB>{word}</color> ( {position})", then
// every comma-separated piece of its meaning on a line of its own after five blanks, then an
// empty line. The round's new word (entry 0) is in `first`, the others in `others`.
std::string RoundWordListText(const TestWord& words, engine::SystemLanguage lang, const engine::Color& first,
                              const engine::Color& others);

// The first position of the page of `pageSize` rows that holds `target`.
int PageStart(int target, int pageSize);
// The target after one page back (`pages` = -1) or forward (+1), kept inside the dictionary.
int StepPage(int target, int pages, int pageSize, int dictionarySize);

// "{v} / {last} ( {percent} )" with v cut toward zero, last = count - 1, and v / count as a
// whole percent.
std::string FinderLabel(float v, int dictionarySize);

// The dictionary position of the typed word, or nothing. Blanks around the text are ignored
// and letters are compared without regard to ASCII case on both sides; a record spelled
// exactly as typed (or as typed in small letters) wins over other spellings, else the first
// in sheet order. Empty text finds nothing.
std::optional<int> FindWordPosition(const SheetMyDic& sheet, const std::string& typed);

// The largest font size from `maxSize` down to `minSize` at which `text` (plain or with colour
// tags) fits a `width` x `height` rectangle when wrapped at its width. An estimate from the
// characters' usual widths: no font is measured, so it works for every backend.
float FitFontSize(const std::string& text, float width, float height, float maxSize, float minSize);
// Lines the text takes at `fontSize` wrapped at `width` (the same estimate).
int EstimatedLines(const std::string& text, float width, float fontSize);

// ---- the review's lists

// Whether a word with this history belongs to the list. Total takes every word; a period takes
// the words last seen within it (Today: `today` itself, DayN: the last N days, today included);
// the X forms keep only the missed ones. A word never met is only in Total.
bool InReviewList(const QOR::WordRecord* record, E_ReviewTitleState list, int32_t today);
// The list's rows in sheet order, as positions in `words` (the dictionary's records, or the
// learner's own words with `myWords`, whose history keys are "my:" + word). Total is every
// position; the other lists look each word's history up once. Built when the list changes,
// never per frame.
std::vector<int> ReviewRows(const std::vector<MyDicInfo>& words, bool myWords, const QOR::WordHistory& history,
                            E_ReviewTitleState list, int32_t today);
// The position of the typed word in `words` (the search box's rules: blanks ignored, ASCII
// case ignored, an exact spelling first), or nothing.
std::optional<int> FindInWords(const std::vector<MyDicInfo>& words, const std::string& typed);
// A review row's counts: the format with {0} dealt, {1} cleared, {2} missed (wrong pairings and
// time-outs), and " ↔ {text}" of the latest confusion when there is one; "" for a word never
// dealt (its row stays quiet, so the words met stand out).
std::string ReviewCountsText(const QOR::WordRecord* record, const std::string& format);

// ---- the result screens' mistakes

// The record of a round's history key: "my:" keys among the learner's words, the others in
// the dictionary; null when the word is in neither.
const MyDicInfo* RecordOfKey(const std::string& key, const SheetMyDic* dictionary, const std::vector<MyDicInfo>* myWords);
// What a result screen lists, as rich text: under `confusedTitle` one line per confusion
// ("shop ↔ 시계": the word in `wordColor`, then the other tile's text; a pairing made more than
// once is listed once), and under `leftTitle` one line per word left on the board with its
// meaning in `lang` (when `left` is given: a time-out). A part with nothing to list is left out
// with its title; nothing at all gives "".
std::string RoundMistakesText(const std::vector<QOR::RoundLearning::Confusion>& confusions,
                              const std::vector<std::string>* left, const SheetMyDic* dictionary,
                              const std::vector<MyDicInfo>* myWords, engine::SystemLanguage lang,
                              const std::string& confusedTitle, const std::string& leftTitle,
                              const engine::Color& titleColor, const engine::Color& wordColor);

}  // namespace Screens
