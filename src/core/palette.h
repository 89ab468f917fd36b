// The game's named colours, in one place: the screens' text colours, the hint colour and the
// board's tile colours. The resource catalogue hands these out; code that runs before it (or
// without it, like the board tests) reads them here.
#pragma once
#include <algorithm>
#include <cmath>

#include "engine/math.h"

namespace QOR::Palette {

using engine::Color;

inline constexpr Color C_NaverGreen = Color::Rgb255(3, 207, 93);
inline constexpr Color C_NaverGreenDeep = Color::Rgb255(19, 193, 96);
inline constexpr Color C_NaverIconGreen = Color::Rgb255(7, 158, 77);
inline constexpr Color C_NaverCharBlack = Color::Rgb255(34, 34, 34);
inline constexpr Color C_NaverCharGray = Color::Rgb255(136, 136, 136);
inline constexpr Color C_NaverCharBlue = Color::Rgb255(37, 101, 208);
inline constexpr Color C_NaverCharBlueLight = Color::Rgb255(63, 119, 214);
inline constexpr Color C_NaverCharBlueWhite = Color::Rgb255(232, 239, 250);
inline constexpr Color C_NaverCharRed = Color::Rgb255(252, 136, 136);
inline constexpr Color C_NaverCharRedDeep = Color::Rgb255(252, 102, 101);
inline constexpr Color C_NaverCharRedLight = Color::Rgb255(253, 177, 177);
inline constexpr Color C_NaverCharRedWite = Color::Rgb255(254, 221, 221);
inline constexpr Color C_NaverLineGray = Color::Rgb255(209, 216, 228);
inline constexpr Color C_NaverBackGroundGray = Color::Rgb255(242, 244, 247);
inline constexpr Color C_NaverIconRed = Color::Rgb255(240, 103, 81);
inline constexpr Color C_NaverLineRed = Color::Rgb255(251, 90, 89);
inline constexpr Color C_Hint = Color::Rgb255(235, 202, 125);

// Board tiles. The face stays dark in every state so that the label keeps its contrast; a
// state shows in the rim around the face (the background sprite behind it) and, for the
// selection and a wrong pair, in a slightly changed face. Word tiles and meaning tiles have
// faces of their own (slate and teal) so they are told apart at a glance. The tile template
// carries the word face and the selected face.
inline constexpr Color C_TileFace = Color::Rgb255(32, 38, 66);            // word tile
inline constexpr Color C_TileFaceMeaning = Color::Rgb255(22, 50, 58);     // meaning tile
inline constexpr Color C_TileSelected = Color::Rgb255(44, 54, 94);        // word tile, selected
inline constexpr Color C_TileSelectedMeaning = Color::Rgb255(24, 58, 68); // meaning tile, selected
inline constexpr Color C_TileWrong = Color::Rgb255(74, 24, 36);           // flash of a wrong pair
inline constexpr Color C_TileRim = Color::Rgb255(40, 48, 78);             // at rest: a quiet edge
inline constexpr Color C_TileRimSelected = Color::Rgb255(250, 250, 255);  // a bright white ring
inline constexpr Color C_TileRimWrong = Color::Rgb255(255, 72, 72);
inline constexpr Color C_TileRimSearched = Color::Rgb255(64, 224, 208);   // a found word
inline constexpr Color C_TileRimNoPath = Color::Rgb255(255, 176, 64);     // a pair that cannot join yet
inline constexpr Color C_TileGloss = Color(1, 1, 1, 0.04f);               // the sheen over the upper face
inline constexpr Color C_TileFrame = Color::Rgb255(120, 136, 196);
inline constexpr Color C_BoardBackground = Color::Rgb255(22, 26, 44);

// Every face a tile label may stand on (the sheen is laid over each by the contrast check).
inline constexpr Color kTileFaces[] = {C_TileFace, C_TileFaceMeaning, C_TileSelected, C_TileSelectedMeaning,
                                       C_TileWrong};

// The rainbow of the board and the level labels, in the same order and hues, lightened where
// the pure colour is too dark to read on the dark faces (red, green, blue, violet and the
// deep orange-red): every entry reaches 4.5:1 on every tile face.
inline constexpr Color kReadableRainbow[] = {
    Color::Rgb255(255, 143, 143),  // red
    Color::Rgb255(255, 148, 18),   // orange
    Color::Rgb255(255, 255, 0),    // yellow
    Color::Rgb255(36, 202, 36),    // green
    Color::Rgb255(133, 176, 255),  // blue
    Color::Rgb255(71, 186, 255),   // indigo (sky)
    Color::Rgb255(185, 161, 255),  // violet
    Color::Rgb255(255, 255, 255),  // white
    Color::Rgb255(255, 145, 102),  // deep orange-red
    Color::Rgb255(250, 132, 230),  // purple (pink)
};
inline constexpr int kReadableRainbowCount = 10;

// The readable rainbow colour of a sequence number or level index (negative ones wrap like
// the plain rainbow's: to orange).
constexpr Color ReadableRainbow(int index) {
  return index >= 0 ? kReadableRainbow[index % kReadableRainbowCount] : kReadableRainbow[1];
}

// Colour contrast as the web accessibility guidelines measure it: relative luminance of the
// linearised sRGB channels, and the ratio (lighter + 0.05) / (darker + 0.05), 1 to 21.
// Readable body text needs 4.5.
inline float RelativeLuminance(Color c) {
  auto linear = [](float v) {
    v = std::clamp(v, 0.0f, 1.0f);
    return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f);
  };
  return 0.2126f * linear(c.r) + 0.7152f * linear(c.g) + 0.0722f * linear(c.b);
}
inline float ContrastRatio(Color a, Color b) {
  const float la = RelativeLuminance(a), lb = RelativeLuminance(b);
  return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}
// `top` laid over `bottom` by its alpha (the result is opaque).
constexpr Color Over(Color top, Color bottom) {
  return {top.r * top.a + bottom.r * (1 - top.a), top.g * top.a + bottom.g * (1 - top.a),
          top.b * top.a + bottom.b * (1 - top.a), 1};
}
inline constexpr float kMinTextContrast = 4.5f;

}  // namespace QOR::Palette
