// Draws an engine draw list with an SDL_Renderer (a window's accelerated renderer or a software
// renderer on a surface). Shapes and lines are anti-aliased triangle meshes, icons are rasterised
// once into white textures (cached) and tinted per command, text goes through TextRenderer. Conventions: radial fills
// start at 12 o'clock and run clockwise; vertical fills grow from the bottom, horizontal ones
// from the left; outlines lie inside the rectangle.
#pragma once
#include <SDL.h>

#include <map>
#include <utility>

#include "engine/draw_list.h"
#include "platform/sdl/sdl_geometry.h"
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
  SDL_Renderer* Handle() const { return renderer_; }

 private:
  void DrawShape(const engine::DrawCmd& cmd);
  void DrawIcon(const engine::DrawCmd& cmd);
  void DrawLine(const engine::DrawCmd& cmd);
  SDL_Texture* IconTexture(engine::IconKind kind, int size);  // white icon, alpha = coverage
  bool SetClip(const engine::DrawCmd& cmd);                       // false when nothing would show

  struct CachedIcon {
    SDL_Texture* texture;
    double lastUse;
  };
  SDL_Renderer* renderer_;
  TextRenderer text_;
  Mesh mesh_;
  std::map<std::pair<engine::IconKind, int>, CachedIcon> icons_;
};

}  // namespace platform::sdl
