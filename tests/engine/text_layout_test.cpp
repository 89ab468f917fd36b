// The shared text layout with a fixed-pitch measurer: every character is half the font size
// wide and a line is one font size tall, so the expected lines can be read off the cases.
#include "engine/text_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::DrawCmd;
using engine::TextBlock;

class FixedPitch : public engine::TextMeasurer {
 public:
  int widthCalls = 0;
  float Width(std::string_view utf8, int, bool, int px) override {
    ++widthCalls;
    int chars = 0;
    for (unsigned char c : utf8) chars += (c & 0xC0) != 0x80;
    return chars * px * 0.5f;
  }
  engine::FontMetrics Metrics(int, bool, int px) override { return {px * 0.8f, px * 0.2f, static_cast<float>(px)}; }
};

DrawCmd Label(const std::string& text, float w, float h, float px, float minPx = 0, bool wrap = true) {
  DrawCmd cmd;
  cmd.kind = engine::DrawKind::Text;
  cmd.spans = {{text, {1, 1, 1, 1}}};
  cmd.rect = {0, 0, w, h};
  cmd.fontSize = px;
  cmd.minFontSize = minPx;
  cmd.wrap = wrap;
  return cmd;
}

std::vector<std::string> Lines(const TextBlock& block) {
  std::vector<std::string> out;
  for (const auto& line : block.lines) {
    std::string s;
    for (const auto& run : line.runs) s += run.text;
    out.push_back(s);
  }
  return out;
}

struct BreakCase {
  const char* what;
  std::string text;
  float width;  // at 20 px a character is 10 px wide
  std::vector<std::string> lines;
};

TEST(TextLayout, BreaksOnlyWhereTheScriptAllows) {
  const BreakCase cases[] = {
      {"English at spaces", "take part in", 80, {"take", "part in"}},
      {"a word too long stays whole", "straightforward way", 100, {"straightforward", "way"}},
      {"Korean at the blanks between words", "다른 사람을 돕다", 50, {"다른", "사람을", "돕다"}},
      {"no small kana or ! at a line start", "いっしょにちょう！", 50, {"いっしょに", "ちょう！"}},
      {"no prolonged-sound mark at a line start", "コーヒー", 10, {"コー", "ヒー"}},
      {"no closing bracket or 。 at a line start", "本「辞書」。", 40, {"本「辞", "書」。"}},
      {"no opening bracket at a line end", "あい（うえ）", 30, {"あい", "（う", "え）"}},
      {"a number kept with its counter", "りんご3個", 40, {"りんご", "3個"}},
      {"full-width numbers too", "毎月１２日", 40, {"毎月", "１２日"}},
      {"Chinese between characters", "我们的朋友", 20, {"我们", "的朋", "友"}},
      {"a newline always breaks", "a\nb", 100, {"a", "b"}},
  };
  for (const BreakCase& c : cases) {
    FixedPitch m;
    EXPECT_EQ(Lines(engine::LayOutText(Label(c.text, c.width, 1000, 20), m)), c.lines) << c.what;
  }
}

TEST(TextLayout, ShrinksToTheLargestSizeThatFitsThenWraps) {
  FixedPitch m;
  // Fits as it is: the size is kept and the text is one line.
  TextBlock kept = engine::LayOutText(Label("take", 100, 30, 20, 10), m);
  EXPECT_EQ(kept.px, 20);
  EXPECT_FALSE(kept.overflows);
  // "straightforward" is 15 characters: 150 px at 20 px; in 120 px it shrinks to 16 px.
  TextBlock word = engine::LayOutText(Label("straightforward", 120, 30, 20, 10), m);
  EXPECT_EQ(word.px, 16);
  EXPECT_EQ(Lines(word), std::vector<std::string>{"straightforward"});
  EXPECT_LE(word.width, 120);
  // Two lines of 20 px are too tall for 30 px; at 15 px they fit.
  TextBlock tall = engine::LayOutText(Label("aaaa bbbb cccc", 100, 30, 20, 10), m);
  EXPECT_EQ(tall.px, 15);
  EXPECT_EQ(Lines(tall), (std::vector<std::string>{"aaaa bbbb", "cccc"}));
  EXPECT_FALSE(tall.overflows);
}

TEST(TextLayout, BelowTheSmallestSizeOnlyAWordTooLongShrinksFurther) {
  FixedPitch m;
  // Too tall even at 10 px: it stays at 10 px, wrapped, and says it overflows.
  TextBlock tall = engine::LayOutText(Label("aa bb cc dd ee", 30, 10, 20, 10), m);
  EXPECT_EQ(tall.px, 10);
  EXPECT_TRUE(tall.overflows);
  // A word wider than the line at 10 px shrinks on until it fits: never cut.
  TextBlock word = engine::LayOutText(Label("straightforward", 60, 100, 20, 10), m);
  EXPECT_EQ(word.px, 8);
  EXPECT_EQ(Lines(word), std::vector<std::string>{"straightforward"});
  // Without a smallest size nothing shrinks; the long word overflows whole.
  TextBlock fixed = engine::LayOutText(Label("straightforward", 60, 100, 20), m);
  EXPECT_EQ(fixed.px, 20);
  EXPECT_EQ(Lines(fixed), std::vector<std::string>{"straightforward"});
  EXPECT_TRUE(fixed.overflows);
}

TEST(TextLayout, UnwrappedLabelsShrinkToTheirWidth) {
  FixedPitch m;
  TextBlock b = engine::LayOutText(Label("Level 3369", 80, 100, 20, 8, false), m);
  EXPECT_EQ(b.px, 16);
  EXPECT_EQ(b.lines.size(), 1u);
}

TEST(TextLayout, RunsFollowSpansAndAlignment) {
  FixedPitch m;
  DrawCmd cmd = Label("", 200, 100, 20);
  cmd.spans = {{"ab ", {1, 0, 0, 1}}, {"cd", {0, 1, 0, 1}}, {"\nlonger line", {1, 1, 1, 1}}};
  cmd.alignH = engine::TextAlignH::Right;
  const TextBlock b = engine::LayOutText(cmd, m);
  ASSERT_EQ(b.lines.size(), 2u);
  ASSERT_EQ(b.lines[0].runs.size(), 2u);
  EXPECT_EQ(b.lines[0].runs[1].span, 1);
  EXPECT_FLOAT_EQ(b.width, 110);                         // "longer line"
  EXPECT_FLOAT_EQ(b.lines[0].runs[0].x, 110 - 50);       // right-aligned "ab cd"
  EXPECT_FLOAT_EQ(b.lines[0].runs[1].x, 110 - 50 + 30);
  EXPECT_FLOAT_EQ(b.lines[1].y, 20);
  const engine::Vec2 origin = engine::TextBlockOrigin(cmd, b.width, b.height);
  EXPECT_FLOAT_EQ(origin.x, 200 - 110);
}

TEST(TextLayout, MalformedUtf8IsShownWithReplacementMarks) {
  FixedPitch m;
  const TextBlock b = engine::LayOutText(Label("a\xff" "b", 100, 100, 20), m);
  EXPECT_TRUE(b.malformed);
  EXPECT_EQ(Lines(b), std::vector<std::string>{"a\xEF\xBF\xBD" "b"});
}

}  // namespace
