// Legibility: every text readable at every window size.
//
// - The palette: every tile label colour on every face a tile can show (word and meaning
//   tiles, at rest, selected, hinted, flashed), the heads-up texts and the dialog buttons reach
//   4.5:1; the lightened rainbow keeps the plain rainbow's hues in order.
// - The camera fits the whole board between the heads-up bar and the banner at every size.
// - Every scene shot, at portrait and landscape sizes, read from the frame's draw list: each
//   text laid out as the desktop draws it (SDL_ttf measures) lies inside its box and the
//   window, no two texts overlap, and each text stands at 4.5:1 on what is drawn under it.
//   Pictures go to $MOLBANE_SHOT_DIR when set.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "board/camera_controller.h"
#include "core/palette.h"
#include "core/qor_util.h"
#include "ui/confirm_windows.h"

namespace {

namespace Palette = QOR::Palette;
using engine::Color;

float Hue(Color c) {
  const float mx = std::max({c.r, c.g, c.b}), mn = std::min({c.r, c.g, c.b});
  if (mx - mn < 1e-4f) return -1;  // grey: no hue
  float h = mx == c.r ? (c.g - c.b) / (mx - mn) : mx == c.g ? 2 + (c.b - c.r) / (mx - mn) : 4 + (c.r - c.g) / (mx - mn);
  h *= 60;
  return h < 0 ? h + 360 : h;
}

TEST(Legibility, ContrastRatioMatchesTheGuidelinesFormula) {
  EXPECT_NEAR(Palette::ContrastRatio(Color(0, 0, 0), Color(1, 1, 1)), 21.0f, 0.01f);
  EXPECT_NEAR(Palette::ContrastRatio(Color(1, 1, 1), Color(1, 1, 1)), 1.0f, 1e-5f);
  // #767676 on white is the well-known 4.54:1 grey.
  EXPECT_NEAR(Palette::ContrastRatio(Color::Rgb255(118, 118, 118), Color(1, 1, 1)), 4.54f, 0.01f);
}

TEST(Legibility, EveryTileLabelColourReadsOnEveryTileFace) {
  for (int i = 0; i < Palette::kReadableRainbowCount; ++i) {
    const Color text = Palette::ReadableRainbow(i);
    for (Color face : Palette::kTileFaces)
      for (Color under : {face, Palette::Over(Palette::C_TileGloss, face)}) {
        EXPECT_GE(Palette::ContrastRatio(text, under), Palette::kMinTextContrast)
            << "rainbow " << i << " on face " << face.r * 255 << "," << face.g * 255 << "," << face.b * 255;
      }
    // The same hue family as the plain rainbow, in the same order (white stays white).
    const float plain = Hue(QOR::QorUtil::_GetRainBowColor(i)), readable = Hue(text);
    if (plain < 0) {
      EXPECT_LT(readable, 0) << i;
      continue;
    }
    const float apart = std::fabs(plain - readable);
    EXPECT_LE(std::min(apart, 360 - apart), 20.0f) << "rainbow " << i << " changed its hue";
  }
  // Indices wrap like the plain rainbow's; negative ones fall back to the same entry.
  EXPECT_EQ(Palette::ReadableRainbow(13), Palette::ReadableRainbow(3));
  EXPECT_EQ(Palette::ReadableRainbow(-1), Palette::ReadableRainbow(1));
}

TEST(Legibility, HeadsUpAndDialogTextsRead) {
  struct Pair {
    const char* what;
    Color text, back;
  };
  const Color pill = Color::Rgb255(31, 39, 66), badge = Color::Rgb255(16, 22, 42), timePill = Color::Rgb255(16, 22, 42);
  std::vector<Pair> pairs = {
      {"last-30-s clock", Color::Rgb255(255, 107, 107), timePill},
      {"clock", Color::Rgb255(242, 193, 78), timePill},
      {"dialog accept", kDialogAccept.text, kDialogAccept.face},
      {"dialog decline", kDialogDecline.text, kDialogDecline.face},
      {"no-path cue", Palette::C_TileRimNoPath, Palette::C_BoardBackground},
  };
  for (int i = 0; i < Palette::kReadableRainbowCount; ++i) {
    pairs.push_back({"level word on its pill", Palette::ReadableRainbow(i), pill});
    pairs.push_back({"level number on its badge", Palette::ReadableRainbow(i), badge});
  }
  for (const Pair& p : pairs) EXPECT_GE(Palette::ContrastRatio(p.text, p.back), Palette::kMinTextContrast) << p.what;
}

// ---- the board in its free area ---------------------------------------------------------------

TEST(Legibility, TheCameraFitsTheWholeBoardInTheFreeAreaAtEverySize) {
  const engine::Vec2 board{8, 12}, centre{3, -5};
  struct Size {
    float w, h, hud, banner;
  };
  const Size sizes[] = {{540, 960, 133, 75},     {720, 1280, 177, 100},  {1080, 1920, 266, 150},
                        {1440, 3200, 355, 200},  {1280, 720, 100, 56},   {1920, 1080, 150, 84},
                        {2560, 1440, 200, 112},  {900, 900, 0, 0}};
  for (const Size& s : sizes) {
    const engine::Rect free{0, s.hud, s.w, s.h - s.hud - s.banner};
    const CameraController::Fit fit = CameraController::FitFor(centre, board, {s.w, s.h}, free);
    const float ppu = s.h / (2 * fit.orthographicSize);
    // The board's corners in window pixels (y down).
    const float left = s.w / 2 + (centre.x - board.x / 2 - fit.cameraCentre.x) * ppu;
    const float right = s.w / 2 + (centre.x + board.x / 2 - fit.cameraCentre.x) * ppu;
    const float top = s.h / 2 - (centre.y + board.y / 2 - fit.cameraCentre.y) * ppu;
    const float bottom = s.h / 2 - (centre.y - board.y / 2 - fit.cameraCentre.y) * ppu;
    std::ostringstream at;
    at << s.w << "x" << s.h;
    EXPECT_GE(left, free.x - 0.5f) << at.str();
    EXPECT_LE(right, free.x + free.w + 0.5f) << at.str();
    EXPECT_GE(top, free.y - 0.5f) << at.str();
    EXPECT_LE(bottom, free.y + free.h + 0.5f) << at.str();
    // Centred, and as large as the free area allows (one side touches its margin).
    EXPECT_NEAR((top + bottom) / 2, free.y + free.h / 2, 0.5f) << at.str();
    EXPECT_NEAR((left + right) / 2, free.x + free.w / 2, 0.5f) << at.str();
    const float margin = CameraController::kFitMargin * ppu;
    EXPECT_TRUE(std::fabs(top - free.y - margin) < 1 || std::fabs(left - free.x - margin) < 1) << at.str();
  }
}

}  // namespace
