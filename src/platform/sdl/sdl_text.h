// Text labels for the SDL renderer: lays rich text out (colour spans on shared lines, word
// wrapping across spans, Korean and CJK breaks, font fallback per run of characters), renders
// it once into a texture and keeps that texture while the label stays unchanged.
#pragma once
#include <SDL.h>

#include <cstddef>
#include <string>
#include <unordered_map>

#include "engine/draw_list.h"
#include "platform/sdl/sdl_fonts.h"

namespace platform::sdl {

class TextRenderer {
 public:
  explicit TextRenderer(SDL_Renderer* renderer);  // does not own the renderer
  ~TextRenderer();
  TextRenderer(const TextRenderer&) = delete;
  TextRenderer& operator=(const TextRenderer&) = delete;

  // Draws a Text command: each span in its colour, alpha times the command colour's alpha.
  void Draw(const engine::DrawCmd& cmd);
  // Frees textures unused for a few seconds or beyond the memory budget; call once per frame.
  void EndFrame();
  void Forget();  // drops every cached texture
  bool HasHangulFont() const { return fonts_.HasHangul(); }
  size_t CachedCount() const { return cache_.size(); }

 private:
  struct Entry {
    SDL_Texture* texture = nullptr;
    int w = 0, h = 0;
    double lastUse = 0;
    size_t bytes = 0;
  };
  SDL_Surface* Render(const engine::DrawCmd& cmd, float alphaScale);

  SDL_Renderer* renderer_;
  FontLibrary fonts_;
  std::unordered_map<std::string, Entry> cache_;
  size_t bytes_ = 0;
  std::string key_;  // scratch for the cache key
};

}  // namespace platform::sdl
