// Draws an engine draw list with an SDL_Renderer (a window's accelerated renderer or a software
// renderer on a surface). Whole, unrotated shapes are snapped to whole pixels: opaque plain
// rectangles are filled directly, everything else — rounded, translucent, circles, outlines —
// is a copy of the shape's cached coverage mask tinted with its colour (ShapeCache), and so
// are icons.
// Partly filled or rotated shapes and lines are anti-aliased triangle meshes; text goes through
// TextRenderer. Conventions: radial fills start at 12 o'clock and run clockwise; vertical fills
// grow from the bottom, horizontal ones from the left; outlines lie inside the rectangle.
#pragma once
#include <SDL.h>

#include "engine/draw_list.h"
#include "platform/sdl/sdl_geometry.h"
#include "platform/sdl/sdl_shapes.h"
#include "platform/sdl/sdl_text.h"

namespace platform::sdl {

class SdlRenderer {
 public:
  explicit SdlRenderer(SDL_Renderer* renderer);  // does not own the renderer
  ~SdlRenderer();
  SdlRenderer(const SdlRenderer&) = delete;
  SdlRenderer& operator=(const SdlRenderer&) = delete;

  // Clears to the list's clear colour and draws every command in list order.
  void Draw(const engine::DrawList& list);
  // Drops cached textures (after SDL_RENDER_TARGETS_RESET or SDL_RENDER_DEVICE_RESET).
  void ForgetTextures();
  bool HasHangulFont() const { return text_.HasHangulFont(); }
  size_t ShapeCacheBytes() const { return shapes_.CachedBytes(); }  // memory the caches hold
  size_t TextCacheBytes() const { return text_.CachedBytes(); }
  SDL_Renderer* Handle() const { return renderer_; }

 private:
  void DrawShape(const engine::DrawCmd& cmd);
  // A whole, unrotated shape snapped to pixels (FillRect or the shape cache); false when it needs a mesh.
  bool DrawSnapped(const engine::DrawCmd& cmd, SDL_Color color, float stroke);
  void DrawIcon(const engine::DrawCmd& cmd);
  void DrawLine(const engine::DrawCmd& cmd);
  bool SetClip(const engine::DrawCmd& cmd);  // false when nothing would show

  SDL_Renderer* renderer_;
  TextRenderer text_;
  ShapeCache shapes_;
  Mesh mesh_;
};

}  // namespace platform::sdl
