// Text labels for the SDL renderer: the shared layout (engine/text_layout.h) places the runs,
// measured with SDL_ttf (font fallback per run of characters); the label is rendered once into
// a texture and kept while it stays unchanged, within a small memory budget (labels not drawn
// for a while, or the least recently drawn beyond the budget, are freed and rendered again
// when they come back).
#pragma once
#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/draw_list.h"
#include "engine/text_layout.h"
#include "platform/sdl/sdl_fonts.h"

namespace platform::sdl {

// Measures for the shared layout with SDL_ttf: the face chosen per character (a symbol stays in
// the face of the run around it when that face has it), widths of whole runs, the faces' own
// vertical metrics.
class TtfMeasurer : public engine::TextMeasurer {
 public:
  explicit TtfMeasurer(FontLibrary& fonts) : fonts_(fonts) {}
  TTF_Font* Font(int face, bool bold, int px);  // the face, else the primary; nullptr without fonts
  int FaceFor(char32_t cp, int previous, bool japanese) override;
  float Width(std::string_view utf8, int face, bool bold, int px) override;
  engine::FontMetrics Metrics(int face, bool bold, int px) override;

 private:
  FontLibrary& fonts_;
  std::string text_;  // scratch: SDL_ttf wants a terminated string
};

class TextRenderer {
 public:
  explicit TextRenderer(SDL_Renderer* renderer);  // does not own the renderer
  ~TextRenderer();
  TextRenderer(const TextRenderer&) = delete;
  TextRenderer& operator=(const TextRenderer&) = delete;

  // Draws a Text command: each span in its colour, alpha times the command colour's alpha.
  void Draw(const engine::DrawCmd& cmd);
  // Frees textures unused for a few seconds or beyond the memory budget (never one drawn in
  // the frame just finished); call once per frame.
  void EndFrame();
  void Forget();  // drops every cached texture
  bool HasHangulFont() const { return fonts_->HasHangul(); }
  size_t CachedCount() const { return cache_.size(); }
  size_t CachedBytes() const { return bytes_; }
  static constexpr size_t kBudgetBytes = 8u << 20;

 private:
  struct Entry {
    SDL_Texture* texture = nullptr;
    int w = 0, h = 0;
    double lastUse = 0;
    uint64_t lastFrame = 0;
    size_t bytes = 0;
  };
  SDL_Surface* Render(const engine::DrawCmd& cmd, float alphaScale);

  SDL_Renderer* renderer_;
  std::unique_ptr<FontLibrary> fonts_;  // the one prepared ahead, when there is one
  std::unordered_map<std::string, Entry> cache_;
  size_t bytes_ = 0;
  uint64_t frame_ = 1;  // counts EndFrame calls
  double now_;          // the clock at the last EndFrame
  std::string key_;     // scratch for the cache key
};

}  // namespace platform::sdl
