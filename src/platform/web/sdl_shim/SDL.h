// The few SDL types the shared vector geometry (platform/sdl/sdl_geometry, sdl_icons) is
// written with, so that the browser build can rasterise the same icons without SDL. Only
// the coverage rasteriser is used here; drawing a mesh through a renderer does nothing.
#pragma once
#include <cstdint>

using Uint8 = uint8_t;
struct SDL_Color {
  Uint8 r, g, b, a;
};
struct SDL_FPoint {
  float x, y;
};
struct SDL_Vertex {
  SDL_FPoint position;
  SDL_Color color;
  SDL_FPoint tex_coord;
};
struct SDL_Renderer;
struct SDL_Texture;
inline int SDL_RenderGeometry(SDL_Renderer*, SDL_Texture*, const SDL_Vertex*, int, const int*, int) { return -1; }
