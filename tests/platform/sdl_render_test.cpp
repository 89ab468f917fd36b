// The SDL drawing backend, through its display-free path: draw lists rendered by the software
// renderer into pixels and PNG files.
#ifdef MOLBANE_HAVE_SDL

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

#include "engine/draw_list.h"
#include "engine/log.h"
#include "platform/sdl/sdl_fonts.h"
#include "platform/sdl/sdl_screenshot.h"

namespace {

using namespace engine;

constexpr int kW = 240, kH = 160;
const Color kClear = Color::Rgb255(20, 24, 40);
const Color kRed = Color::Rgb255(220, 30, 30);

struct Image {
  std::vector<uint8_t> rgba;
  int w = kW, h = kH;
  const uint8_t* At(int x, int y) const { return &rgba[(static_cast<size_t>(y) * w + x) * 4]; }
  bool Is(int x, int y, Color c, int tolerance = 10) const {
    const uint8_t* p = At(x, y);
    return std::abs(p[0] - int(std::lround(c.r * 255))) <= tolerance &&
           std::abs(p[1] - int(std::lround(c.g * 255))) <= tolerance &&
           std::abs(p[2] - int(std::lround(c.b * 255))) <= tolerance;
  }
  // Bounding box of pixels close to `c`; count = how many.
  struct Box {
    int x0 = std::numeric_limits<int>::max(), y0 = x0, x1 = -1, y1 = -1, count = 0;
  };
  Box Find(Color c) const {
    Box b;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        if (Is(x, y, c)) {
          b = {std::min(b.x0, x), std::min(b.y0, y), std::max(b.x1, x), std::max(b.y1, y), b.count + 1};
        }
    return b;
  }
};

Image Render(const DrawList& list) {
  Image img;
  EXPECT_TRUE(platform::sdl::RenderToPixels(list, kW, kH, img.rgba));
  return img;
}

DrawList NewList() {
  DrawList l;
  l.width = kW;
  l.height = kH;
  l.clearColor = kClear;
  return l;
}

DrawCmd& AddText(DrawList& l, Rect r, const std::string& text, Color c, float size) {
  DrawCmd& t = l.Add(DrawKind::Text);
  t.rect = r;
  t.spans = {{text, c}};
  t.fontSize = size;
  return t;
}

bool HaveHangulFont() {
  static const bool have = [] {
    LogCapture quiet;
    return platform::sdl::FontLibrary().HasHangul();
  }();
  return have;
}

TEST(SdlRender, DrawsPanelKoreanLabelIconAndLine) {
  DrawList l = NewList();
  const Color white{1, 1, 1, 1}, green = Color::Rgb255(40, 200, 90), blue = Color::Rgb255(40, 90, 230);
  DrawCmd& panel = l.Add(DrawKind::Rect);
  panel.rect = {10, 10, 220, 140};
  panel.color = white;
  panel.cornerRadius = 20;
  const Rect label{20, 20, 200, 64};
  AddText(l, label, "사과", kRed, 44).bold = true;
  DrawCmd& icon = l.Add(DrawKind::Icon);
  icon.rect = {20, 96, 40, 40};
  icon.icon = IconKind::Star;
  icon.color = green;
  DrawCmd& line = l.Add(DrawKind::Line);
  line.points = {{80, 116}, {210, 116}};
  line.width = 8;
  line.color = blue;

  Image img = Render(l);
  EXPECT_TRUE(img.Is(10, 10, kClear)) << "the panel's corner is rounded off";
  EXPECT_TRUE(img.Is(120, 145, white));
  EXPECT_TRUE(img.Is(40, 118, green)) << "the star's middle";
  EXPECT_TRUE(img.Is(145, 116, blue));
  EXPECT_FALSE(img.Is(145, 124, blue)) << "the line is 8 px wide";

  if (!HaveHangulFont()) GTEST_SKIP() << "no Hangul font installed (fonts-nanum)";
  Image::Box text = img.Find(kRed);
  EXPECT_GT(text.count, 150);
  EXPECT_GE(text.x0, label.x);
  EXPECT_LE(text.x1, label.x + label.w);
  EXPECT_GE(text.y0, label.y);
  EXPECT_LE(text.y1, label.y + label.h);
  EXPECT_NEAR((text.x0 + text.x1) / 2.0, label.x + label.w / 2, 4) << "centred";
}

TEST(SdlRender, ClipRectangleHidesEverythingOutsideIt) {
  DrawList l = NewList();
  const Rect clip{30, 40, 70, 30};
  DrawCmd& fill = l.Add(DrawKind::Rect);
  fill.rect = {0, 0, kW, kH};
  fill.color = kRed;
  DrawCmd& icon = l.Add(DrawKind::Icon);
  icon.rect = {0, 0, 120, 120};
  icon.icon = IconKind::Gear;
  AddText(l, {0, 30, kW, 50}, "clipped 텍스트 clipped", {1, 1, 1, 1}, 30);
  for (DrawCmd& c : l.cmds) {
    c.hasClip = true;
    c.clip = clip;
  }
  Image img = Render(l);
  int outside = 0, inside = 0;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      bool in = x >= clip.x && x < clip.x + clip.w && y >= clip.y && y < clip.y + clip.h;
      if (in) inside += !img.Is(x, y, kClear, 0);
      else outside += !img.Is(x, y, kClear, 0);
    }
  EXPECT_EQ(outside, 0);
  EXPECT_EQ(inside, clip.w * clip.h);
}

TEST(SdlRender, FillAmountsFollowTheirDirection) {
  struct Case {
    DrawKind kind;
    FillMethod method;
    float amount;
    Vec2 shown, hidden;
  } cases[] = {
      {DrawKind::Rect, FillMethod::Horizontal, 0.5f, {60, 80}, {180, 80}},   // from the left
      {DrawKind::Rect, FillMethod::Vertical, 0.5f, {120, 130}, {120, 30}},   // from the bottom
      {DrawKind::Circle, FillMethod::Radial360, 0.25f, {150, 50}, {90, 110}},  // 12 to 3 o'clock
      {DrawKind::Circle, FillMethod::Radial360, 0.75f, {90, 110}, {90, 50}},   // all but the last quarter
  };
  for (const Case& c : cases) {
    DrawList l = NewList();
    DrawCmd& shape = l.Add(c.kind);
    shape.rect = {40, 0, 160, 160};
    shape.color = kRed;
    shape.fillMethod = c.method;
    shape.fillAmount = c.amount;
    Image img = Render(l);
    EXPECT_TRUE(img.Is(int(c.shown.x), int(c.shown.y), kRed)) << int(c.method) << " " << c.amount;
    EXPECT_TRUE(img.Is(int(c.hidden.x), int(c.hidden.y), kClear)) << int(c.method) << " " << c.amount;
  }
}

TEST(SdlRender, WrappedTextStaysInsideItsWidth) {
  if (!HaveHangulFont()) GTEST_SKIP() << "no Hangul font installed (fonts-nanum)";
  const char* texts[] = {
      "The apple is red 사과는 빨갛다 and sweet",
      "가나다라마바사아자차카타파하가나다라마바사",  // one long word: broken inside
      "日本語のテキストも折り返されます",             // no spaces at all
  };
  const Rect box{40, 4, 110, 152};
  for (const char* text : texts) {
    DrawList l = NewList();
    DrawCmd& t = AddText(l, box, text, {1, 1, 1, 1}, 20);
    t.wrap = true;
    t.alignH = TextAlignH::Left;
    t.alignV = TextAlignV::Top;
    Image::Box b = Render(l).Find({1, 1, 1, 1});
    EXPECT_GE(b.x0, box.x) << text;
    EXPECT_LE(b.x1, box.x + box.w) << text;
    EXPECT_GT(b.y1 - b.y0, 40) << "at least three lines: " << text;
  }
}

TEST(SdlRender, BadCommandsAreReportedAndSkipped) {
  LogCapture log;
  DrawList l = NewList();
  l.Add(DrawKind::Rect).rect = {std::nanf(""), 0, 10, 10};
  l.cmds.back().source = "test/nan_rect";
  AddText(l, {0, 0, 100, 40}, "zero", kRed, 0).source = "test/zero_size";
  AddText(l, {0, 0, 100, 40}, "bad \xff\xfe utf-8", kRed, 20).source = "test/bad_utf8";
  DrawCmd& line = l.Add(DrawKind::Line);
  line.points = {{0, 0}, {100, 100}};
  line.width = -3;
  line.source = "test/negative_line";
  Image img = Render(l);
  EXPECT_TRUE(img.Is(kW - 1, kH - 1, kClear));
  EXPECT_TRUE(log.Contains("test/nan_rect"));
  EXPECT_TRUE(log.Contains("test/zero_size"));
  EXPECT_TRUE(log.Contains("test/negative_line"));
  if (HaveHangulFont()) {
    EXPECT_TRUE(log.Contains("test/bad_utf8"));
  }
}

TEST(SdlScreenshot, WritesAPngThatReadsBackAsRendered) {
  DrawList l = NewList();
  DrawCmd& c = l.Add(DrawKind::Circle);
  c.rect = {80, 40, 80, 80};
  c.color = kRed;
  const std::string path = (std::filesystem::temp_directory_path() / "molbane_sdl_screenshot_test.png").string();
  ASSERT_TRUE(platform::sdl::WriteScreenshot(l, kW, kH, path));
  int w = 0, h = 0, n = 0;
  unsigned char* data = stbi_load(path.c_str(), &w, &h, &n, 4);
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(w, kW);
  EXPECT_EQ(h, kH);
  Image expected = Render(l);
  EXPECT_TRUE(std::equal(expected.rgba.begin(), expected.rgba.end(), data));
  stbi_image_free(data);
  std::filesystem::remove(path);

  LogCapture log;
  EXPECT_FALSE(platform::sdl::WriteScreenshot(l, kW, kH, "/nonexistent-dir/x.png"));
  EXPECT_TRUE(log.Contains("/nonexistent-dir/x.png"));
}

}  // namespace

#endif  // MOLBANE_HAVE_SDL
