#include "platform/sdl/sdl_window_icon.h"

#include <cstdint>
#include <vector>

#include "engine/log.h"
#include "platform/sdl/sdl_screenshot.h"

namespace platform::sdl {
namespace {

using engine::Color;
using engine::DrawCmd;
using engine::DrawKind;

// The game's palette (src/core/palette.h), repeated here because a backend knows no game code.
constexpr Color kBoardBackground = Color::Rgb255(22, 26, 44);
constexpr Color kTileFace = Color::Rgb255(40, 48, 78);
constexpr Color kTileSelected = Color::Rgb255(60, 74, 122);
constexpr Color kTileFrame = Color::Rgb255(120, 136, 196);
constexpr Color kHint = Color::Rgb255(235, 202, 125);
constexpr Color kAppleRed = Color::Rgb255(240, 103, 81);
constexpr Color kTextWhite = Color::Rgb255(232, 239, 250);
constexpr Color kTextGreen = Color::Rgb255(3, 207, 93);

// The window's icon size: large enough for a task switcher, small to render at start-up.
constexpr int kWindowIconSize = 128;

}  // namespace

engine::DrawList WindowIconDrawing(int size) {
  // Laid out on the SVG's 256-unit square, element for element.
  const float k = size / 256.0f;
  engine::DrawList list;
  list.width = list.height = size;
  list.clearColor = Color(0, 0, 0, 0);
  auto rect = [&](float x, float y, float w, float h, float radius, Color color, float stroke = 0) {
    DrawCmd& c = list.Add(DrawKind::Rect);
    c.rect = {x * k, y * k, w * k, h * k};
    c.cornerRadius = radius * k;
    c.strokeWidth = stroke * k;
    c.color = color;
    c.source = "window icon";
  };
  rect(8, 8, 240, 240, 52, kBoardBackground);
  DrawCmd& path = list.Add(DrawKind::Line);
  path.points = {{150 * k, 84 * k}, {204 * k, 84 * k}, {204 * k, 150 * k}};
  path.width = 10 * k;
  path.color = kHint;
  path.source = "window icon";
  // The word tile and its apple (the game's apple icon fills the middle of a 76-unit box).
  rect(24, 40, 144, 88, 20, kTileFace);
  rect(24, 40, 144, 88, 20, kTileFrame, 6);
  DrawCmd& apple = list.Add(DrawKind::Icon);
  apple.icon = engine::IconKind::Apple;
  apple.rect = {58 * k, 46 * k, 76 * k, 76 * k};
  apple.color = kAppleRed;
  apple.source = "window icon";
  // The meaning tile, selected, with two lines of text.
  rect(88, 136, 144, 88, 20, kTileSelected);
  rect(88, 136, 144, 88, 20, kTileFrame, 6);
  rect(112, 160, 96, 14, 7, kTextWhite);
  rect(112, 186, 64, 14, 7, kTextGreen);
  return list;
}

bool SetWindowIcon(SDL_Window* window) {
  std::vector<uint8_t> rgba;
  if (!RenderToPixels(WindowIconDrawing(kWindowIconSize), kWindowIconSize, kWindowIconSize, rgba)) return false;
  SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(rgba.data(), kWindowIconSize, kWindowIconSize, 32,
                                                         kWindowIconSize * 4, SDL_PIXELFORMAT_RGBA32);
  if (!icon) {
    engine::Log::Errorf("window icon could not be made: ", SDL_GetError());
    return false;
  }
  SDL_SetWindowIcon(window, icon);  // SDL keeps its own copy
  SDL_FreeSurface(icon);
  return true;
}

}  // namespace platform::sdl
