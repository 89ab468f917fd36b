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
#include "platform/sdl/sdl_renderer.h"
#include "platform/sdl/sdl_screenshot.h"
#include "platform/sdl/sdl_shapes.h"
#include "platform/sdl/sdl_text.h"

namespace {

using namespace engine;

// Small enough to check every pixel. Shapes in the tests are placed by hand within these bounds.
constexpr int kW = 240, kH = 160;
const Color kClear = Color::Rgb255(20, 24, 40);
const Color kRed = Color::Rgb255(220, 30, 30);

struct Image {
  std::vector<uint8_t> rgba;
  int w = kW, h = kH;
  // Four bytes a pixel, rows packed without gaps. There is no bounds check, so callers must stay
  // within w and h.
  const uint8_t* At(int x, int y) const { return &rgba[(static_cast<size_t>(y) * w + x) * 4]; }
  // Compares red, green and blue and leaves alpha out. The default tolerance takes in small
  // rounding in blending but not the half-covered pixels of a smooth edge; 0 demands the exact
  // colour.
  bool Is(int x, int y, Color c, int tolerance = 10) const {
    const uint8_t* p = At(x, y);
    return std::abs(p[0] - int(std::lround(c.r * 255))) <= tolerance &&
           std::abs(p[1] - int(std::lround(c.g * 255))) <= tolerance &&
           std::abs(p[2] - int(std::lround(c.b * 255))) <= tolerance;
  }
  // Bounding box of pixels close to `c`; count = how many.
  struct Box {
    // Starts inside out, with the minimum at the largest int and the maximum at -1, so the first
    // matching pixel sets all four sides. With no match the count stays 0 and x1 stays below x0.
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

// Gives back the command for further settings. Finish with it before adding the next one, as a
// growing list may move its elements.
DrawCmd& AddText(DrawList& l, Rect r, const std::string& text, Color c, float size) {
  DrawCmd& t = l.Add(DrawKind::Text);
  t.rect = r;
  t.spans = {{text, c}};
  t.fontSize = size;
  return t;
}

// Looks for the fonts once per process and remembers the answer, since several tests ask. The
// capture keeps the messages of that search out of the test's output.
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
  // The corner's arc has its centre at (30, 30) and radius 20, while this pixel is about 28 away
  // from that centre, so it must keep the background.
  EXPECT_TRUE(img.Is(10, 10, kClear)) << "the panel's corner is rounded off";
  EXPECT_TRUE(img.Is(120, 145, white));
  EXPECT_TRUE(img.Is(40, 118, green)) << "the star's middle";
  EXPECT_TRUE(img.Is(145, 116, blue));
  // A width of 8 around y = 116 covers 112 to 120, so 124 lies outside.
  EXPECT_FALSE(img.Is(145, 124, blue)) << "the line is 8 px wide";

  // Placed after the shape checks, so those still run on a machine without a Hangul font.
  if (!HaveHangulFont()) GTEST_SKIP() << "no Hangul font installed (fonts-nanum)";
  Image::Box text = img.Find(kRed);
  // Only solid glyph pixels match the red, so the box found is that of the strokes. It must lie
  // within the label, with its middle near x = 120.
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
  // Set on all commands at the end, so the fill, the icon and the text each go through their own
  // clipping.
  for (DrawCmd& c : l.cmds) {
    c.hasClip = true;
    c.clip = clip;
  }
  Image img = Render(l);
  int outside = 0, inside = 0;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      bool in = x >= clip.x && x < clip.x + clip.w && y >= clip.y && y < clip.y + clip.h;
      // Tolerance 0 counts even the faintest change. Outside there may be none; inside, the red
      // fill alone has to change each of the 70 x 30 = 2100 pixels.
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
    // The shape spans x 40 to 200 and y 0 to 160, with its centre at (120, 80). A horizontal half
    // ends at x = 120 and a vertical half begins at y = 80. The radial points lie 30 px off the
    // centre both ways, one in each quarter concerned: a fill of 0.75 runs clockwise from the top
    // to 9 o'clock and leaves the upper left quarter empty.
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
  struct Case {
    const char* text;
    float minFontSize;  // > 0: the label shrinks to fit
    bool severalLines;
  };
  const Case cases[] = {
      {"The apple is red 사과는 빨갛다 and sweet", 0, true},
      {"日本語のテキストも折り返されます", 0, true},                 // no spaces at all
      {"가나다라마바사아자차카타파하가나다라마바사", 6, false},  // one long word: shrunk, never cut
  };
  // At 20 px the first two texts need several lines in a width of 110. The third has 21 syllables
  // without a break, which leaves about 5 px for each on one line.
  const Rect box{40, 4, 110, 152};
  for (const Case& c : cases) {
    DrawList l = NewList();
    DrawCmd& t = AddText(l, box, c.text, {1, 1, 1, 1}, 20);
    t.wrap = true;
    t.minFontSize = c.minFontSize;
    t.alignH = TextAlignH::Left;
    t.alignV = TextAlignV::Top;
    Image::Box b = Render(l).Find({1, 1, 1, 1});
    EXPECT_GE(b.x0, box.x) << c.text;
    EXPECT_LE(b.x1, box.x + box.w) << c.text;
    // Tells the cases apart by the height of the drawn pixels: more than 40 px takes at least
    // three lines at this size, while a shrunk single line stays under 20.
    if (c.severalLines) EXPECT_GT(b.y1 - b.y0, 40) << "at least three lines: " << c.text;
    else EXPECT_LT(b.y1 - b.y0, 20) << "one line: " << c.text;
  }
}

TEST(SdlRender, BadCommandsAreReportedAndSkipped) {
  // Declared before drawing, so that it catches the messages. Each bad command has its own source
  // name, by which the log checks below can tell which one was reported.
  LogCapture log;
  DrawList l = NewList();
  l.Add(DrawKind::Rect).rect = {std::nanf(""), 0, 10, 10};
  l.cmds.back().source = "test/nan_rect";
  AddText(l, {0, 0, 100, 40}, "zero", kRed, 0).source = "test/zero_size";
  // The bytes 0xFF and 0xFE never occur in valid UTF-8.
  AddText(l, {0, 0, 100, 40}, "bad \xff\xfe utf-8", kRed, 20).source = "test/bad_utf8";
  DrawCmd& line = l.Add(DrawKind::Line);
  line.points = {{0, 0}, {100, 100}};
  line.width = -3;
  line.source = "test/negative_line";
  Image img = Render(l);
  // The far corner lies outside all of the commands, so the background there shows that the frame
  // was still drawn.
  EXPECT_TRUE(img.Is(kW - 1, kH - 1, kClear));
  EXPECT_TRUE(log.Contains("test/nan_rect"));
  EXPECT_TRUE(log.Contains("test/zero_size"));
  EXPECT_TRUE(log.Contains("test/negative_line"));
  // Checked only with the font present, as without it this text may not get as far as being
  // decoded.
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
  // Asks for four channels whatever the file holds, so the data has the same layout as the
  // rendered pixels and can be compared byte for byte; PNG loses nothing.
  unsigned char* data = stbi_load(path.c_str(), &w, &h, &n, 4);
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(w, kW);
  EXPECT_EQ(h, kH);
  Image expected = Render(l);
  EXPECT_TRUE(std::equal(expected.rgba.begin(), expected.rgba.end(), data));
  stbi_image_free(data);
  std::filesystem::remove(path);

  LogCapture log;
  // A folder that does not exist makes the write fail; the caller gets false and the log names the
  // path.
  EXPECT_FALSE(platform::sdl::WriteScreenshot(l, kW, kH, "/nonexistent-dir/x.png"));
  EXPECT_TRUE(log.Contains("/nonexistent-dir/x.png"));
}

// ---- Shape masks and the caches ---------------------------------------------------------------

using platform::sdl::ShapeKind;
using platform::sdl::ShapeSpec;

// The shapes the mask tests walk: rounded rectangles, outlines, ellipses and circles, of odd and
// even sizes, thin and thick strokes, radii from none to a full half side.
const ShapeSpec kShapes[] = {
    {ShapeKind::RoundedRect, 118, 52, 11.75f, 0},  {ShapeKind::RoundedRect, 117, 51, 11.75f, 0},
    {ShapeKind::RoundedRect, 112, 46, 10, 1.5f},   {ShapeKind::RoundedRect, 60, 60, 30, 2},
    {ShapeKind::RoundedRect, 40, 9, 0, 0},         {ShapeKind::RoundedRect, 33, 21, 0, 0.5f},
    {ShapeKind::RoundedRect, 390, 95, 47.5f, 0},   {ShapeKind::RoundedRect, 7, 5, 2.5f, 0},
    {ShapeKind::Ellipse, 60, 60, 0, 0},            {ShapeKind::Ellipse, 61, 43, 0, 0},
    {ShapeKind::Ellipse, 52, 52, 0, 2},            {ShapeKind::Ellipse, 75, 55, 0, 3.5f},
    {ShapeKind::Ellipse, 3, 2, 0, 0},
};

// The mask as measured pixel by pixel, without the symmetry and solid-row shortcuts: the
// distance functions written out again (the shortcuts must not change a single pixel).
std::vector<uint8_t> CoverageByEveryPixel(const ShapeSpec& s) {
  // Signed distance to a rounded box of half sides ex and ey, negative inside. It measures to the
  // box shrunk by r and takes r off again, which rounds the corners. With half sides 10 and 5 and
  // r = 0, the point (13, 0) gives 3 and the centre gives -5.
  auto box = [](float px, float py, float ex, float ey, float r) {
    const float qx = std::fabs(px) - ex + r, qy = std::fabs(py) - ey + r;
    const float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - r;
  };
  // A circle is measured exactly. Other ellipses use the value of their equation divided by the
  // length of its gradient, which is close near the rim: for half axes 4 and 2 the point (5, 0)
  // gives 0.5625 / 0.625 = 0.9 where the true distance is 1. At the centre the gradient is zero,
  // so a fixed inner distance stands in.
  auto ellipse = [](float px, float py, float a, float b) {
    if (std::fabs(a - b) < 1e-3f) return std::sqrt(px * px + py * py) - a;
    const float f = (px * px) / (a * a) + (py * py) / (b * b) - 1;
    const float gx = px / (a * a), gy = py / (b * b), g = 2 * std::sqrt(gx * gx + gy * gy);
    return g > 1e-6f ? f / g : -std::min(a, b);
  };
  // Keeps the radius within half the side, and treats less than a quarter of a pixel as a square
  // corner.
  auto corner = [](float r, float limit) {
    r = std::clamp(r, 0.0f, limit);
    return r < 0.25f ? 0 : r;
  };
  const float hw = s.w / 2.0f, hh = s.h / 2.0f;
  // A stroke so thick that its two sides meet leaves no hole, so the shape is then measured as
  // filled.
  const bool outline = s.stroke > 0 && s.stroke * 2 < std::min(s.w, s.h) - 0.01f;
  // ex and ey reach to the middle of the stroke, and half is the distance from there to its edges.
  // A stroke thinner than a pixel is measured as one pixel wide and made fainter by fade instead:
  // 0.5 gives a full pixel at half strength.
  const float ex = hw - s.stroke / 2, ey = hh - s.stroke / 2, half = std::max(s.stroke, 1.0f) / 2;
  const float ri = corner(s.radius - s.stroke / 2, std::min(ex, ey)), fade = outline ? std::min(s.stroke, 1.0f) : 1;
  std::vector<uint8_t> out;
  for (int y = 0; y < s.h; ++y)
    for (int x = 0; x < s.w; ++x) {
      // Measures at the pixel's middle, relative to the shape's centre: in a width of 7, column 3
      // gives exactly 0.
      const float px = x + 0.5f - hw, py = y + 0.5f - hh;
      float d;
      if (!outline) {
        d = s.kind == ShapeKind::Ellipse ? ellipse(px, py, hw, hh) : box(px, py, hw, hh, corner(s.radius, std::min(hw, hh)));
      } else if (s.kind == ShapeKind::Ellipse) {
        // The ring is all that lies within half a stroke of the middle line, on either side of it.
        d = std::fabs(ellipse(px, py, ex, ey)) - half;
      } else {
        // An outline is the outer box with the inner one cut out, the maximum with the negated
        // inner distance doing the cutting. For 112 by 46 with a stroke of 1.5, ex + half = 55.25
        // + 0.75 = 56, the full half width. Square corners keep radius 0 on both edges.
        d = box(px, py, ex + half, ey + half, ri > 0 ? ri + half : 0);
        if (ex - half > 0 && ey - half > 0) d = std::max(d, -box(px, py, ex - half, ey - half, std::max(ri - half, 0.0f)));
      }
      // Turns distance into coverage over one pixel: 0.5 or more inside gives 255, an edge through
      // the middle gives 0.5 * 255 + 0.5 = 128, and 0.5 or more outside gives 0.
      out.push_back(static_cast<uint8_t>(std::clamp(0.5f - d, 0.0f, 1.0f) * fade * 255 + 0.5f));
    }
  return out;
}

TEST(ShapeMask, MeasuringOnlyTheRimGivesEveryPixelOfTheFullMeasure) {
  for (const ShapeSpec& s : kShapes) {
    SCOPED_TRACE(testing::Message() << int(s.kind) << " " << s.w << "x" << s.h << " r" << s.radius << " s" << s.stroke);
    // Compared without tolerance, so the float steps above must keep their order and form; a
    // different rounding alone could change a value.
    EXPECT_EQ(platform::sdl::ShapeCoverage(s), CoverageByEveryPixel(s));
  }
}

TEST(ShapeMask, PartsTileTheBoxOnceAndUniformPartsAreUniform) {
  for (const ShapeSpec& s : kShapes) {
    SCOPED_TRACE(testing::Message() << int(s.kind) << " " << s.w << "x" << s.h << " r" << s.radius << " s" << s.stroke);
    const std::vector<uint8_t> mask = platform::sdl::ShapeCoverage(s);
    // Counts how many parts touch each pixel, to find both gaps and overlaps.
    std::vector<int> covered(mask.size(), 0);
    size_t copied = 0;
    for (const auto& part : platform::sdl::PlanMask(mask, s.w, s.h)) {
      // These bounds are asserted first because the loops below use the part's rectangle to index
      // the mask.
      ASSERT_GE(part.rect.x, 0);
      ASSERT_GE(part.rect.y, 0);
      ASSERT_LE(part.rect.x + part.rect.w, s.w);
      ASSERT_LE(part.rect.y + part.rect.h, s.h);
      // A negative coverage marks a part that is copied from the mask pixel by pixel; otherwise
      // the whole part has that one value and can simply be filled.
      if (part.coverage < 0) copied += static_cast<size_t>(part.rect.w) * part.rect.h;
      for (int y = part.rect.y; y < part.rect.y + part.rect.h; ++y)
        for (int x = part.rect.x; x < part.rect.x + part.rect.w; ++x) {
          const size_t i = static_cast<size_t>(y) * s.w + x;
          ++covered[i];
          if (part.coverage >= 0) ASSERT_EQ(mask[i], part.coverage) << "at " << x << "," << y;
        }
    }
    // Parts of coverage 0 may be left out: they draw nothing.
    for (size_t i = 0; i < mask.size(); ++i) EXPECT_EQ(covered[i], mask[i] == 0 ? covered[i] : 1) << "pixel " << i;
    // The line above lets any count pass where the mask is 0, so this one adds that even there no
    // pixel is covered twice.
    for (size_t i = 0; i < mask.size(); ++i) EXPECT_LE(covered[i], 1) << "pixel " << i;
    // The point of the plan: a big rounded rectangle is mostly filled, not copied.
    if (s.kind == ShapeKind::RoundedRect && s.w * s.h >= 3000 && s.radius * 4 < std::min(s.w, s.h))
      EXPECT_LT(copied * 3, mask.size());
  }
}

// A software target of `w` x `h` pixels in `format`, with the backend's painter on it.
struct SoftwareTarget {
  // Must stay declared before the renderer, since members are set up in this order and the
  // renderer is made from the surface.
  SDL_Surface* surface;
  SDL_Renderer* renderer;
  SoftwareTarget(int w, int h, Uint32 format)
      : surface(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, format)), renderer(SDL_CreateSoftwareRenderer(surface)) {}
  ~SoftwareTarget() {
    // The renderer goes first, as it draws into the surface. An object copied by value would free
    // both a second time, so pass it by reference or pointer.
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
  }
  void Clear() {
    // Fills with the same colour as kClear and leaves blending switched on, which the draws that
    // follow rely on.
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer, 20, 24, 40, 255);
    SDL_RenderClear(renderer);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
  }
  // The pixels (a format without alpha: its unused byte left out, as nothing shows it).
  std::vector<uint32_t> Pixels() {
    // SDL may hold back queued draws, so without the flush the surface could lack the last of
    // them.
    SDL_RenderFlush(renderer);
    const Uint32 shown = surface->format->Amask ? 0xFFFFFFFFu : (surface->format->Rmask | surface->format->Gmask | surface->format->Bmask);
    std::vector<uint32_t> out;
    for (int y = 0; y < surface->h; ++y) {
      // The pitch is in bytes and may be larger than the width times four, so each row's start is
      // computed from it.
      const auto* row = reinterpret_cast<const Uint32*>(static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch);
      for (int x = 0; x < surface->w; ++x) out.push_back(row[x] & shown);
    }
    return out;
  }
};

// On a software renderer a shape drawn from its mask is, pixel for pixel, the copy of a texture
// made in the draw's colour (how each colour and fade step used to get a texture of its own):
// opaque and translucent colours, fills and outlines, partly outside the target and clipped.
TEST(ShapeCache, SoftwareDrawsEqualACopyOfTheShapeMadeInItsColour) {
  const SDL_Color colours[] = {{40, 48, 78, 255}, {5, 7, 15, 153}, {255, 255, 255, 18}, {61, 220, 151, 1}, {242, 193, 78, 240}};
  // Well inside, off the top left, and near the bottom right, where the larger shapes run off the
  // 200 by 140 target. Width and height are filled in per shape, on the loop's own copy.
  const SDL_Rect boxes[] = {{10, 12, 0, 0}, {-20, -9, 0, 0}, {150, 100, 0, 0}};
  for (Uint32 format : {SDL_PIXELFORMAT_RGBA32, SDL_PIXELFORMAT_RGB888})
    for (const ShapeSpec& s : kShapes)
      for (const SDL_Color& c : colours)
        for (SDL_Rect box : boxes)
          for (bool clipped : {false, true}) {
            SCOPED_TRACE(testing::Message() << SDL_GetPixelFormatName(format) << " " << int(s.kind) << " " << s.w << "x" << s.h
                                            << " s" << s.stroke << " alpha " << int(c.a) << " at " << box.x << "," << box.y
                                            << (clipped ? " clipped" : ""));
            box.w = s.w;
            box.h = s.h;
            // Starts a third of the way in and one row down, so the clip cuts through the shape;
            // the extra 1 keeps it from being empty for the smallest ones.
            const SDL_Rect clip{box.x + s.w / 3, box.y + 1, s.w / 2 + 1, s.h};
            SoftwareTarget mine(200, 140, format), theirs(200, 140, format);
            for (SoftwareTarget* t : {&mine, &theirs}) {
              t->Clear();
              if (clipped) SDL_RenderSetClipRect(t->renderer, &clip);
            }
            // Declared after the targets, so it is destroyed before the renderer it works with.
            platform::sdl::ShapeCache cache(mine.renderer);
            ASSERT_TRUE(cache.Draw(s, c, box));

            const std::vector<uint8_t> mask = platform::sdl::ShapeCoverage(s);
            std::vector<Uint32> px(mask.size());
            // The reference picture: each mask value is tinted on its own and the result is
            // blended as an ordinary texture, with no cache or plan involved.
            for (size_t i = 0; i < mask.size(); ++i) px[i] = platform::sdl::TintedPixel(mask[i], c);
            SDL_Texture* baked =
                SDL_CreateTexture(theirs.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, s.w, s.h);
            SDL_UpdateTexture(baked, nullptr, px.data(), s.w * 4);
            SDL_SetTextureBlendMode(baked, SDL_BLENDMODE_BLEND);
            SDL_RenderCopy(theirs.renderer, baked, nullptr, &box);
            // A plain comparison inside EXPECT_TRUE, because EXPECT_EQ would print from 28000
            // pixels on a failure; the trace already names the case.
            EXPECT_TRUE(mine.Pixels() == theirs.Pixels());
            // Has to come before the end of the scope, where the target destroys the renderer that
            // the texture belongs to.
            SDL_DestroyTexture(baked);
          }
}

// One mask per shape and size: colours and fade steps share it, and a new size is a new mask.
TEST(ShapeCache, ColoursAndFadesShareOneMaskPerShapeAndSize) {
  for (Uint32 format : {SDL_PIXELFORMAT_RGBA32, SDL_PIXELFORMAT_RGB888}) {
    SoftwareTarget target(300, 200, format);
    platform::sdl::ShapeCache cache(target.renderer);
    for (int step = 0; step <= 40; ++step) {
      // Runs through alpha 0 to 255 in 41 steps, while the second draw changes its red from 0 to
      // 240. Neither may lead to a new mask.
      const Uint8 fade = static_cast<Uint8>(step * 255 / 40);
      ASSERT_TRUE(cache.Draw({ShapeKind::RoundedRect, 118, 52, 11.75f, 0}, {40, 48, 78, fade}, {5, 5, 118, 52}));
      ASSERT_TRUE(cache.Draw({ShapeKind::RoundedRect, 118, 52, 11.75f, 0}, {Uint8(step * 6), 200, 10, 255}, {5, 80, 118, 52}));
      cache.EndFrame();
    }
    EXPECT_EQ(cache.CachedCount(), 1u);
    // One pixel wider is already another mask, as coverage is measured for the exact size.
    ASSERT_TRUE(cache.Draw({ShapeKind::RoundedRect, 119, 52, 11.75f, 0}, {40, 48, 78, 255}, {5, 5, 119, 52}));
    EXPECT_EQ(cache.CachedCount(), 2u);
  }
}

// Shapes that grow every frame (a window scaling in) make a mask each; the cache keeps to its
// budget, but never frees a mask the frame just drawn needs.
TEST(ShapeCache, KeepsToItsBudgetExceptForTheFrameJustDrawn) {
  SoftwareTarget target(1200, 1200, SDL_PIXELFORMAT_RGB888);
  platform::sdl::ShapeCache cache(target.renderer);
  for (int side = 600; side < 1100; side += 10) {
    ASSERT_TRUE(cache.Draw({ShapeKind::RoundedRect, side, side, 30, 0}, {40, 48, 78, 255}, {0, 0, side, side}));
    cache.EndFrame();
    // The mask of the current frame may come on top of the budget, so its size at one byte a pixel
    // is allowed for, with a little to spare. At side 600 that is 360000 + 4096 bytes.
    EXPECT_LE(cache.CachedBytes(), platform::sdl::ShapeCache::kBudgetBytes + static_cast<size_t>(side) * side + 4096);
  }
  // One frame that needs more than the budget keeps all of it.
  for (int side = 1000; side < 1100; side += 20)
    ASSERT_TRUE(cache.Draw({ShapeKind::Ellipse, side, side, 0, 0}, {40, 48, 78, 255}, {0, 0, side, side}));
  // The first EndFrame closes the frame that drew the five ellipses, so all of them stay. The
  // second closes a frame that drew nothing, so they are no longer protected and the cache must
  // shrink to its budget.
  cache.EndFrame();
  EXPECT_GT(cache.CachedBytes(), platform::sdl::ShapeCache::kBudgetBytes);
  cache.EndFrame();
  EXPECT_LE(cache.CachedBytes(), platform::sdl::ShapeCache::kBudgetBytes);
}

TEST(TextCache, KeepsToItsBudgetExceptForTheFrameJustDrawn) {
  if (!HaveHangulFont()) GTEST_SKIP() << "no Hangul font installed (fonts-nanum)";
  SoftwareTarget target(1080, 1920, SDL_PIXELFORMAT_RGB888);
  platform::sdl::TextRenderer text(target.renderer);
  // The number in the text makes each label different, so each one drawn needs an entry of its
  // own.
  auto label = [](int n, float size) {
    DrawCmd cmd;
    cmd.kind = DrawKind::Text;
    cmd.rect = {0, 0, 1000, 200};
    cmd.spans = {{"단어 " + std::to_string(n) + " words", Color{1, 1, 1, 1}}};
    cmd.fontSize = size;
    return cmd;
  };
  for (int frame = 0; frame < 60; ++frame) {
    // 60 frames of 8 labels make 480 different ones, none drawn twice. No extra is allowed on the
    // budget here, as eight labels of this size are expected to fit.
    for (int i = 0; i < 8; ++i) text.Draw(label(frame * 8 + i, 90));
    text.EndFrame();
    EXPECT_LE(text.CachedBytes(), platform::sdl::TextRenderer::kBudgetBytes) << "frame " << frame;
  }
  EXPECT_GT(text.CachedCount(), 8u);  // it caches what fits
  // Numbers from 10000 up were not used before, so all 60 are new. They belong to one frame, so
  // all must survive its end even though they exceed the budget.
  for (int i = 0; i < 60; ++i) text.Draw(label(10000 + i, 200));  // one frame of far more
  text.EndFrame();
  EXPECT_GE(text.CachedCount(), 60u);
}

// A Korean or English game opens the primary font (each weight once, whatever the sizes) and
// finds it without fontconfig; a fallback face opens when a label first needs its script.
TEST(Fonts, OnlyTheFacesTheTextNeedsAreOpened) {
  if (!HaveHangulFont()) GTEST_SKIP() << "no Hangul font installed (fonts-nanum)";
  LogCapture quiet;
  platform::sdl::FontLibrary fonts;
  using platform::sdl::FontLibrary;
  // Four sizes in two weights are eight requests, yet only two fonts may be open afterwards, one
  // for each weight.
  for (int px : {12, 20, 48, 75}) {
    ASSERT_NE(fonts.Get(FontLibrary::kPrimary, false, px), nullptr);
    ASSERT_NE(fonts.Get(FontLibrary::kPrimary, true, px), nullptr);
  }
  // Latin letters, a digit, and the first and last of the Hangul syllables, U+AC00 and U+D7A3; the
  // main font has to serve them all without opening a further one.
  for (char32_t c : {U'A', U'z', U'7', char32_t(0xAC00), char32_t(0xD7A3)})
    EXPECT_EQ(fonts.FaceFor(c, false), FontLibrary::kPrimary);
  EXPECT_EQ(fonts.OpenFontCount(), 2);
  if (std::filesystem::exists("/usr/share/fonts/truetype/nanum/NanumGothic.ttf")) EXPECT_FALSE(fonts.UsedFontconfig());
  const char32_t kana = 0x3042;
  // Checked only where a Japanese face is installed: the hiragana letter then opens exactly one
  // more font.
  if (fonts.FaceFor(kana, true) == FontLibrary::kJapanese) EXPECT_EQ(fonts.OpenFontCount(), 3);
}

// A library prepared on another thread (its faces opened and warmed at one size) draws every
// label pixel for pixel as one made on the spot: warming changes when the hinter measures a
// face, not what it draws.
TEST(Fonts, APreparedLibraryDrawsAsAFreshOne) {
  if (!HaveHangulFont()) GTEST_SKIP() << "no Hangul font installed (fonts-nanum)";
  LogCapture quiet;
  DrawList l = NewList();
  AddText(l, {4, 4, 300, 60}, "Molbane", {1, 1, 1, 1}, 48).bold = true;
  AddText(l, {4, 70, 300, 30}, "단어와 뜻을 이어 보세요", {0.9f, 0.8f, 0.2f, 1}, 18);
  AddText(l, {4, 100, 300, 30}, "apple 사과, 3 / 9", {1, 0.5f, 0.7f, 1}, 22).bold = true;
  // Must be drawn before PrepareAhead, so that this renderer has to open its own fonts.
  const Image fresh = Render(l);
  platform::sdl::FontLibrary::PrepareAhead();
  const Image prepared = Render(l);  // the screenshot's renderer takes the prepared library
  // Nothing left to take shows that the second render really used the prepared library; otherwise
  // the comparison below would set two fresh ones side by side.
  EXPECT_EQ(platform::sdl::FontLibrary::TakePrepared(), nullptr);
  EXPECT_TRUE(prepared.rgba == fresh.rgba);
}

}  // namespace

#endif  // MOLBANE_HAVE_SDL
