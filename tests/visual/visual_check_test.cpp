// Visual checks of the real game: the lobby, a round in play, the won and lost screens and a
// confirmation window are rendered in-process by the SDL software renderer and looked at the
// way a player would first notice trouble — a blank picture, the current word's Hangul not
// drawn, a label missing, something placed outside the window. The pictures are written as
// PNGs to $MOLBANE_SHOT_DIR when set, else under the test temp dir, for a person to open.
#ifdef MOLBANE_HAVE_SDL

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <unordered_map>
#include <vector>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include "engine/draw_list.h"
#include "engine/log.h"
#include "game/gm.h"
#include "game/scene_shot.h"
#include "platform/sdl/sdl_fonts.h"
#include "platform/sdl/sdl_screenshot.h"
#include "screens/canvas_fail.h"
#include "screens/canvas_lobby.h"
#include "screens/canvas_play.h"
#include "screens/canvas_success.h"
#include "screens/screen_common.h"
#include "screens/main_scene_fixture.h"

namespace {

using engine::Color;
using engine::DrawCmd;
using engine::DrawKind;
using engine::DrawList;
using engine::Rect;

struct Picture {
  int w = 0, h = 0;
  std::vector<uint8_t> rgba;
  const uint8_t* At(int x, int y) const { return &rgba[(static_cast<size_t>(y) * w + x) * 4]; }
};

Picture Render(const DrawList& list) {
  Picture p;
  p.w = list.width;
  p.h = list.height;
  EXPECT_TRUE(platform::sdl::RenderToPixels(list, p.w, p.h, p.rgba));
  return p;
}

int Channel(float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); }

bool Near(const uint8_t* px, Color c, int tolerance) {
  return std::abs(px[0] - Channel(c.r)) <= tolerance && std::abs(px[1] - Channel(c.g)) <= tolerance &&
         std::abs(px[2] - Channel(c.b)) <= tolerance;
}

// `r` cut to the picture, as whole pixels [x0, x1) x [y0, y1).
struct PixelBox {
  int x0, y0, x1, y1;
};
PixelBox Inside(const Picture& p, const Rect& r) {
  return {std::max(0, static_cast<int>(std::floor(r.x))), std::max(0, static_cast<int>(std::floor(r.y))),
          std::min(p.w, static_cast<int>(std::ceil(r.x + r.w))), std::min(p.h, static_cast<int>(std::ceil(r.y + r.h)))};
}

// Pixels inside `r` close to `c`.
int CountNear(const Picture& p, const Rect& r, Color c, int tolerance = 40) {
  const PixelBox b = Inside(p, r);
  int n = 0;
  for (int y = b.y0; y < b.y1; ++y)
    for (int x = b.x0; x < b.x1; ++x) n += Near(p.At(x, y), c, tolerance);
  return n;
}

// Pixels inside `r` that are close to one of the command's span colours in `with` and clearly
// different in `without` (the same frame drawn without that command): its own ink.
int InkOf(const DrawCmd& cmd, const Picture& with, const Picture& without) {
  const PixelBox b = Inside(with, cmd.rect);
  int n = 0;
  for (int y = b.y0; y < b.y1; ++y)
    for (int x = b.x0; x < b.x1; ++x) {
      const uint8_t *a = with.At(x, y), *o = without.At(x, y);
      const bool changed = std::abs(a[0] - o[0]) + std::abs(a[1] - o[1]) + std::abs(a[2] - o[2]) > 60;
      bool coloured = false;
      for (const auto& s : cmd.spans) coloured = coloured || Near(a, s.color, 40);
      n += changed && coloured;
    }
  return n;
}

bool IsHangul(char32_t cp) {
  return (cp >= 0xAC00 && cp <= 0xD7A3) || (cp >= 0x1100 && cp <= 0x11FF) || (cp >= 0x3130 && cp <= 0x318F);
}

// The text without its Hangul; `sawHangul` tells whether there was any.
std::string WithoutHangul(const std::string& s, bool* sawHangul = nullptr) {
  std::string out;
  for (size_t i = 0; i < s.size();) {
    const unsigned char b = static_cast<unsigned char>(s[i]);
    const size_t len = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 1;
    char32_t cp = len == 1 ? b : len == 2 ? (b & 0x1F) : len == 3 ? (b & 0x0F) : (b & 0x07);
    for (size_t k = 1; k < len && i + k < s.size(); ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    if (!IsHangul(cp)) out += s.substr(i, len);
    else if (sawHangul) *sawHangul = true;
    i += len;
  }
  return out;
}
bool HasHangul(const std::string& s) {
  bool saw = false;
  WithoutHangul(s, &saw);
  return saw;
}

// The index of the text command made by the object `name` under one whose name contains `within`.
int FindLabel(const DrawList& list, const std::string& within, const std::string& name) {
  for (size_t i = 0; i < list.cmds.size(); ++i) {
    const std::string& src = list.cmds[i].source;
    const std::string tail = "/" + name;
    if (list.cmds[i].kind == DrawKind::Text && src.find(within) != std::string::npos &&
        src.size() >= tail.size() && src.compare(src.size() - tail.size(), tail.size(), tail) == 0)
      return static_cast<int>(i);
  }
  return -1;
}

std::string ShotDir() {
  const char* env = std::getenv("MOLBANE_SHOT_DIR");
  std::filesystem::path dir = env && *env ? std::filesystem::path(env)
                                          : std::filesystem::path(::testing::TempDir()) / "molbane_visual";
  std::filesystem::create_directories(dir);
  return dir.string();
}

// The picture as NAME.png and the draw list it came from as NAME.txt.
void Save(const Picture& p, const DrawList& list, const std::string& name) {
  std::ofstream(ShotDir() + "/" + name + ".txt") << list.Dump();
  const std::string file = ShotDir() + "/" + name + ".png";
  EXPECT_TRUE(stbi_write_png(file.c_str(), p.w, p.h, 4, p.rgba.data(), p.w * 4)) << file;
  std::printf("visual check: %s\n", file.c_str());
}

bool HaveHangulFont() {
  static const bool have = [] {
    engine::LogCapture quiet;
    return platform::sdl::FontLibrary().HasHangul();
  }();
  return have;
}

// Everything a frame's draw list places must touch the window; a label must lie in it.
void ExpectInsideWindow(const DrawList& list) {
  const Rect window{0, 0, static_cast<float>(list.width), static_cast<float>(list.height)};
  for (const DrawCmd& c : list.cmds) {
    const Rect& r = c.rect;
    ASSERT_TRUE(std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.w) && std::isfinite(r.h)) << c.source;
    const bool touches = r.x < window.w && r.y < window.h && r.x + r.w > 0 && r.y + r.h > 0 && r.w > 0 && r.h > 0;
    EXPECT_TRUE(touches) << c.source << " at [" << r.x << "," << r.y << " " << r.w << "x" << r.h << "] is outside the "
                         << list.width << "x" << list.height << " window";
    if (c.kind == DrawKind::Text && !c.PlainText().empty()) {
      constexpr float kSlack = 1;
      EXPECT_TRUE(r.x >= -kSlack && r.y >= -kSlack && r.x + r.w <= window.w + kSlack && r.y + r.h <= window.h + kSlack)
          << "label " << c.source << " \"" << c.PlainText() << "\" at [" << r.x << "," << r.y << " " << r.w << "x" << r.h
          << "] reaches out of the window";
    }
  }
}

// A picture is not blank: many colours, none covering nearly all of it.
void ExpectNotBlank(const Picture& p) {
  std::unordered_map<uint32_t, int> counts;
  for (int y = 0; y < p.h; ++y)
    for (int x = 0; x < p.w; ++x) {
      const uint8_t* px = p.At(x, y);
      const uint32_t key = (px[0] << 16) | (px[1] << 8) | px[2];
      ++counts[key];
    }
  int most = 0;
  for (const auto& [key, n] : counts) most = std::max(most, n);
  EXPECT_GE(counts.size(), 200u) << "few colours";
  EXPECT_LT(most, p.w * p.h * 7 / 10) << "one colour covers most of the picture";
}

class VisualCheck : public MainSceneTest {
 protected:
  void SetUp() override {
    if (!HaveHangulFont()) GTEST_SKIP() << "no font with Hangul is installed";
    MainSceneTest::SetUp();
  }

  // The frame now: checked for placement, rendered, checked for content and saved.
  Picture Shoot(const std::string& name) {
    world.BuildDrawList(list);
    EXPECT_EQ(list.width, 540);
    EXPECT_EQ(list.height, 960);
    ExpectInsideWindow(list);
    Picture p = Render(list);
    ExpectNotBlank(p);
    Save(p, list, name);
    return p;
  }
  // The label's own ink in `shot`: what disappears when the frame is drawn without it.
  int InkOfLabel(int index, const Picture& shot) {
    DrawList without = list;
    without.cmds.erase(without.cmds.begin() + index);
    return InkOf(list.cmds[index], shot, Render(without));
  }
  void ExpectLabelDrawn(const std::string& within, const std::string& name, const Picture& shot) {
    const int i = FindLabel(list, within, name);
    ASSERT_GE(i, 0) << within << "/" << name << " is not drawn";
    const DrawCmd& c = list.cmds[i];
    EXPECT_FALSE(c.PlainText().empty()) << c.source;
    EXPECT_GT(c.color.a, 0.95f) << c.source << " is faded";
    EXPECT_GE(InkOfLabel(i, shot), 60) << c.source << " \"" << c.PlainText() << "\" leaves (almost) no ink";
  }

  DrawList list;
};

TEST_F(VisualCheck, LobbyShowsTheCurrentWordWithItsHangulMeaning) {
  Run(1.5f);
  const Picture shot = Shoot("lobby");
  const int i = FindLabel(list, "Canvas_Lobby", "Text_CurrentWord");
  ASSERT_GE(i, 0);
  const DrawCmd& word = list.cmds[i];
  const engine::TextSpan* meaning = nullptr;
  for (const auto& s : word.spans)
    if (HasHangul(s.text)) meaning = &s;
  ASSERT_NE(meaning, nullptr) << "no Hangul in \"" << word.PlainText() << "\"";

  // The meaning's colour is inside the label's rectangle, and much of it is the Hangul's:
  // without the Hangul characters far fewer such pixels are left.
  const int all = CountNear(shot, word.rect, meaning->color);
  DrawList latinOnly = list;
  for (auto& s : latinOnly.cmds[i].spans) s.text = WithoutHangul(s.text);
  const int latin = CountNear(Render(latinOnly), word.rect, meaning->color);
  EXPECT_GE(all, 400) << word.source;
  EXPECT_GE(all - latin, 300) << "the Hangul of \"" << word.PlainText() << "\" adds almost nothing";
  EXPECT_GE(InkOfLabel(i, shot), 400);

  ExpectLabelDrawn("Canvas_Lobby", "Text_CurrentOrder", shot);
}

TEST_F(VisualCheck, PlayScreenShowsTheTimerMidRound) {
  ASSERT_TRUE(StartRound());
  ASSERT_TRUE(RunUntil([] { return GM::state & QOR::PlayModeRun; }));
  Run(2);
  const Picture shot = Shoot("play");
  const int i = FindLabel(list, "Canvas_Play", "Text_RemainTime");
  ASSERT_GE(i, 0);
  EXPECT_TRUE(std::regex_match(list.cmds[i].PlainText(), std::regex("03:0[0-9]"))) << list.cmds[i].PlainText();
  ExpectLabelDrawn("Canvas_Play", "Text_RemainTime", shot);

  // The board's tiles carry words and meanings: some of its labels are Hangul.
  int hangulTiles = 0;
  for (const DrawCmd& c : list.cmds) hangulTiles += c.kind == DrawKind::Text && HasHangul(c.PlainText());
  EXPECT_GE(hangulTiles, 3);
}

TEST_F(VisualCheck, WonScreenShowsItsTitle) {
  ASSERT_TRUE(Screens::StartSceneShot("success"));
  ASSERT_TRUE(RunUntil([] { return Canvas_Success::inst() && Canvas_Success::inst()->IsShow(); }, 8));
  Run(1.5f);
  const Picture shot = Shoot("success");
  ExpectLabelDrawn("Canvas_Success", "Text_Title", shot);
  ExpectLabelDrawn("Canvas_Success", "Text_TitleExplain", shot);
}

TEST_F(VisualCheck, LostScreenShowsItsTitle) {
  ASSERT_TRUE(Screens::StartSceneShot("fail"));
  ASSERT_TRUE(RunUntil([] { return Canvas_Fail::inst() && Canvas_Fail::inst()->IsShow(); }, 8));
  Run(1.5f);
  const Picture shot = Shoot("fail");
  ExpectLabelDrawn("Canvas_Fail", "Text_Title", shot);
  ExpectLabelDrawn("Canvas_Fail", "Text_TitleExplain", shot);
}

TEST_F(VisualCheck, RatingPromptShowsItsMessageOverTheLobby) {
  Run(0.5f);
  Canvas_Lobby::inst()->OnRating();
  Run(0.8f);
  const Picture shot = Shoot("confirm_rating");
  const int i = FindLabel(list, "ConfirmWindow", "Text_Content");
  ASSERT_GE(i, 0) << "the prompt's message is not drawn";
  EXPECT_EQ(list.cmds[i].PlainText(), Screens::Text("Txid_RateButtonConfirm"));
  ExpectLabelDrawn("ConfirmWindow", "Text_Content", shot);
  ExpectLabelDrawn("ConfirmWindow", "Text_Caption", shot);
}

}  // namespace

#endif  // MOLBANE_HAVE_SDL
