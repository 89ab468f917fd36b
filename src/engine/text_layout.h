// Text layout shared by every renderer: a Text draw command becomes lines of positioned runs
// (stretches of one colour span in one font face). The layout breaks lines at spaces and,
// in Japanese and Chinese, between characters where the line-breaking rules allow it (no
// small kana, prolonged-sound mark or closing punctuation at a line start, no opening bracket
// at a line end, a number kept with its counter); Korean and Latin words break only at
// spaces, and a word is never cut. A command with a minimum font size shrinks until the text
// fits its rectangle (width and height), then wraps; below that minimum it shrinks only as far
// as its longest word needs to fit the line.
//
// Fonts stay with the backend: it answers through a TextMeasurer (which face draws a
// character, how wide a run is, how tall a face is), so the desktop and the browser draw the
// same lines from their own font engines.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/draw_list.h"

namespace engine {

struct FontMetrics {
  float ascent = 0;    // pixels above the baseline
  float descent = 0;   // pixels below it (positive)
  float lineSkip = 0;  // the face's own distance from one baseline to the next
};

// What the layout asks of a backend's fonts. Faces are the backend's own numbers (0 is the
// primary face); a backend whose fonts fall back by themselves answers 0 for every character.
class TextMeasurer {
 public:
  virtual ~TextMeasurer() = default;
  // The face that draws `cp` after a character drawn in `previous` (-1 at the start of the
  // text); `japanese` when the text holds kana (Han characters then take Japanese forms).
  virtual int FaceFor(char32_t /*cp*/, int /*previous*/, bool /*japanese*/) { return 0; }
  // Advance width in pixels of `utf8` drawn in one face at `px` pixels.
  virtual float Width(std::string_view utf8, int face, bool bold, int px) = 0;
  virtual FontMetrics Metrics(int face, bool bold, int px) = 0;
};

struct TextRun {
  std::string text;    // UTF-8
  int span = 0;        // index into the command's spans (its colour)
  int face = 0;
  float x = 0;         // left edge from the block's left, alignment included
  float width = 0;
  float ascent = 0;    // the run's face ascent (its baseline is the line's baseline)
};

struct TextLine {
  std::vector<TextRun> runs;
  float y = 0;         // top of the line from the block's top
  float width = 0;
  float ascent = 0;    // baseline at y + ascent
  float height = 0;
};

struct TextBlock {
  int px = 0;                   // the font size laid out (after shrinking)
  std::vector<TextLine> lines;
  float width = 0, height = 0;  // the block: the widest line, the lines stacked
  bool malformed = false;       // the UTF-8 held malformed bytes (shown as U+FFFD)
  bool overflows = false;       // wider or taller than the rectangle even after shrinking
};

// The font size a command is drawn at before shrinking: its size rounded, 1 to 1000 pixels.
int TextPixels(float fontSize);
// Lays a Text command out inside its rectangle: wraps at rect.w when `wrap`, shrinks down to
// `minFontSize` (and further for a word too long for a line) when it is set.
TextBlock LayOutText(const DrawCmd& cmd, TextMeasurer& measurer);
// Where the block's top left corner goes inside the command's rectangle (its alignment).
Vec2 TextBlockOrigin(const DrawCmd& cmd, float blockWidth, float blockHeight);

}  // namespace engine
