// The game's named colours, in one place: the screens' text colours, the hint colour and the
// board's tile colours. The resource catalogue hands these out; code that runs before it (or
// without it, like the board tests) reads them here.
#pragma once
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

// Board tiles (the tile template carries the same values): a deep slate face on which every
// rainbow label colour, white and yellow included, stays readable; a brighter blue when selected.
inline constexpr Color C_TileFace = Color::Rgb255(40, 48, 78);
inline constexpr Color C_TileSelected = Color::Rgb255(60, 74, 122);
inline constexpr Color C_TileFrame = Color::Rgb255(120, 136, 196);
inline constexpr Color C_BoardBackground = Color::Rgb255(22, 26, 44);

}  // namespace QOR::Palette
