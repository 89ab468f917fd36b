// Long words and meanings on the real screens: at the levels with the dictionary's longest
// meanings and words, every label that fits itself (the lobby's word card, the play screen's
// level pill, the tiles) is laid out the way the desktop draws it (SDL_ttf measures) and its
// text must lie inside its rectangle, and the rectangle inside the window. Pictures go to
// $MOLBANE_SHOT_DIR when set, for a person to open.
#ifdef MOLBANE_HAVE_SDL

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/draw_list.h"
#include "engine/log.h"
#include "engine/text_layout.h"
#include "game/gm.h"
#include "platform/sdl/sdl_fonts.h"
#include "platform/sdl/sdl_screenshot.h"
#include "platform/sdl/sdl_text.h"
#include "screens/canvas_lobby.h"
#include "screens/main_scene_fixture.h"

namespace {

using engine::DrawCmd;
using engine::DrawKind;
using engine::DrawList;

struct LongCase {
  int level;
  const char* why;
};

// Found by scanning assets/sheets/dictionary.tsv for the longest Korean meanings and words.
constexpr LongCase kCases[] = {
    {41, "take: a four-sense meaning"},
    {4908, "oblige: the longest meaning"},
    {4012, "telecommunications: the longest word"},
    {6271, "straightforward: a long word with a three-sense meaning"},
};

class TextFitVisualCheck : public MainSceneTest, public ::testing::WithParamInterface<LongCase> {
 protected:
  void SetUp() override {
    {
      engine::LogCapture quiet;
      if (!fonts_.HasHangul()) GTEST_SKIP() << "no font with Hangul is installed";
    }
    MainSceneTest::SetUp();
    gm->playerInfo._wordLevel = GetParam().level;
  }

  // Every label that shrinks to fit: its laid-out text inside its rectangle (a pixel of slack
  // for rounding), the rectangle inside the window. Returns how many were looked at.
  int ExpectFitting(const std::string& shot) {
    world.BuildDrawList(list_);
    if (const char* dir = std::getenv("MOLBANE_SHOT_DIR"))
      platform::sdl::WriteScreenshot(list_, list_.width, list_.height,
                                     std::string(dir) + "/fit-" + shot + "-" + std::to_string(GetParam().level) + ".png");
    platform::sdl::TtfMeasurer measurer(fonts_);
    int looked = 0;
    for (const DrawCmd& c : list_.cmds) {
      if (c.kind != DrawKind::Text || c.minFontSize <= 0 || c.PlainText().empty()) continue;
      ++looked;
      const engine::TextBlock block = engine::LayOutText(c, measurer);
      const engine::Vec2 at = engine::TextBlockOrigin(c, block.width, block.height);
      constexpr float kSlack = 1;
      EXPECT_FALSE(block.overflows) << c.source << " \"" << c.PlainText() << "\"";
      EXPECT_TRUE(at.x >= c.rect.x - kSlack && at.y >= c.rect.y - kSlack && at.x + block.width <= c.rect.x + c.rect.w + kSlack &&
                  at.y + block.height <= c.rect.y + c.rect.h + kSlack)
          << c.source << " \"" << c.PlainText() << "\" at " << block.px << " px: " << block.width << "x" << block.height
          << " does not fit its " << c.rect.w << "x" << c.rect.h << " box";
      EXPECT_TRUE(c.rect.x >= -kSlack && c.rect.y >= -kSlack && c.rect.x + c.rect.w <= list_.width + kSlack &&
                  c.rect.y + c.rect.h <= list_.height + kSlack)
          << c.source << " reaches out of the window";
      // A word is never cut: each line ends at a blank of the text, or at its end (these texts
      // are Korean and English, which break only at blanks).
      std::string text;
      for (char ch : c.PlainText())
        if (ch != '\r') text += ch;
      size_t pos = 0;
      for (const auto& line : block.lines) {
        std::string shown;
        for (const auto& run : line.runs) shown += run.text;
        const size_t found = text.find(shown, pos);
        EXPECT_NE(found, std::string::npos) << c.source << ": \"" << shown << "\" is not in the text";
        if (found == std::string::npos) break;
        pos = found + shown.size();
        EXPECT_TRUE(pos == text.size() || text[pos] == ' ' || text[pos] == '\n')
            << c.source << ": the line \"" << shown << "\" cuts a word";
      }
    }
    return looked;
  }

  platform::sdl::FontLibrary fonts_;
  DrawList list_;
};

TEST_P(TextFitVisualCheck, LobbyCardFitsTheLongestMeanings) {
  Canvas_Lobby::inst()->Show();
  Run(1.5f);
  EXPECT_GE(ExpectFitting("lobby"), 1) << "the lobby's word card does not fit itself";
}

TEST_P(TextFitVisualCheck, LevelPillAndTilesFitTheLongestWords) {
  ASSERT_TRUE(StartRound());
  ASSERT_TRUE(RunUntil([] { return GM::state & QOR::PlayModeRun; }));
  Run(2);
  EXPECT_GE(ExpectFitting("play"), 10) << "the level pill and the tiles should fit themselves";
}

INSTANTIATE_TEST_SUITE_P(LongWords, TextFitVisualCheck, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return "Level" + std::to_string(info.param.level); });

}  // namespace

#endif  // MOLBANE_HAVE_SDL
