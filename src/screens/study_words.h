// What the word-study screens compute, kept apart from their widgets: the round's word list as
// rich text, the page arithmetic of the dictionary review, the finder's position label, the
// word lookup of both search boxes, and a font size that keeps a label inside its rectangle.
#pragma once
#include <optional>
#include <string>

#include "data/sheets.h"
#include "data/test_word.h"
#include "engine/language.h"
#include "engine/math.h"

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

}  // namespace Screens
