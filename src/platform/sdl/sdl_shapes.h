// Rounded rectangles, ellipses, their outlines and the vector icons, drawn from cached coverage
// masks. A shape of a given pixel size, corner radius and stroke is rasterised once into a mask,
// whatever colours it is later drawn in and however it fades; the colour and alpha are applied
// at every draw:
//  - on an accelerated renderer the mask is a white texture whose alpha is the coverage, and a
//    draw is one copy of it tinted with SDL_SetTextureColorMod/AlphaMod (a single quad);
//  - on a software renderer, where SDL's tinted copies cost several times its plain ones, the
//    mask is kept as bytes (a quarter of the memory) and planned into parts (PlanMask): solid
//    opaque parts are plain fills, empty ones are skipped, and the rest is written in the
//    draw's colour into a scratch texture and copied from there — pixel for pixel what a
//    texture made in that colour would give.
//
// Coverage comes from signed distances to the outline, fading over one pixel centred on the
// edge — the same soft rim the meshes of sdl_geometry.h give — so cached and meshed shapes look
// alike. Outlines follow the mesh convention: a band `stroke` wide lying inside the box.
#pragma once
#include <SDL.h>

#include <compare>
#include <cstddef>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "engine/draw_list.h"

namespace platform::sdl {

enum class ShapeKind : uint8_t { RoundedRect, Ellipse, Icon };

struct ShapeSpec {
  ShapeKind kind = ShapeKind::RoundedRect;
  int w = 0, h = 0;   // box size, whole pixels
  float radius = 0;   // RoundedRect: corner radius, pixels
  float stroke = 0;   // RoundedRect, Ellipse: 0 = filled, else an outline this wide inside the box
  engine::IconKind icon = engine::IconKind::None;  // Icon: drawn in the box (a square)

  auto operator<=>(const ShapeSpec&) const = default;
};

// Coverage of the shape on its w x h grid (0-255 per pixel, row by row), sampled at pixel centres.
// Only the corners and the rim are measured: the shapes are symmetric about both centre lines,
// and a filled shape's row is solid from its first fully covered pixel to the mirror of it.
std::vector<uint8_t> ShapeCoverage(const ShapeSpec& shape);

// Sets the texture's colour and alpha mods to `color` (a mask drawn in that colour).
void Tint(SDL_Texture* texture, SDL_Color color);

// The parts a mask is drawn in on a software renderer: the largest centred rectangle of one
// coverage (a filled shape's solid core, an outline's empty hole), the straight stretches of the
// rim whose rows (above and below the core) or columns (beside it) have one coverage, merged
// into runs, and the rest (the corners, an ellipse's curve) as copies. The parts tile the box
// without overlapping.
struct MaskPart {
  SDL_Rect rect;             // in mask pixels
  int16_t coverage = -1;     // 0-255: every pixel has this coverage; -1: mixed
};
std::vector<MaskPart> PlanMask(const std::vector<uint8_t>& coverage, int w, int h);

// The pixel a texture made in `color` would hold where the coverage is `coverage` (ARGB8888).
inline Uint32 TintedPixel(uint8_t coverage, SDL_Color color) {
  return (static_cast<Uint32>((coverage * color.a + 127) / 255) << 24) | (Uint32{color.r} << 16) |
         (Uint32{color.g} << 8) | color.b;
}

class ShapeCache {
 public:
  static constexpr int kMaxSide = 2048;  // bigger shapes are not cached (the caller meshes them)
  static constexpr size_t kBudgetBytes = 4u << 20;

  explicit ShapeCache(SDL_Renderer* renderer);  // does not own the renderer
  ~ShapeCache() { Forget(); }
  ShapeCache(const ShapeCache&) = delete;
  ShapeCache& operator=(const ShapeCache&) = delete;

  // Draws the shape into `box` (of the shape's size) in `color`, its mask made on first use.
  // Radius and stroke are rounded to 1/8 px so near-equal shapes share one mask. False when
  // the size is out of range or no texture can be made (the caller meshes the shape then).
  bool Draw(ShapeSpec shape, SDL_Color color, const SDL_Rect& box);
  // For copies the caller makes itself (rotated or partly filled icons): a texture whose `src`
  // rectangle holds the shape in `color`, blended — the tinted mask, or on a software renderer
  // the scratch texture (valid until the next call). nullptr as for Draw.
  SDL_Texture* Tinted(ShapeSpec shape, SDL_Color color, SDL_Rect& src);
  // Frees masks idle for a few seconds, then the least recently used beyond the memory budget
  // (never one drawn in the frame just finished); call once per frame.
  void EndFrame();
  void Forget();  // drops every mask and texture
  size_t CachedCount() const { return cache_.size(); }
  size_t CachedBytes() const { return bytes_; }
  bool Software() const { return software_; }

 private:
  struct Entry {
    SDL_Texture* texture = nullptr;  // accelerated: the white mask
    std::vector<uint8_t> coverage;   // software: the mask ...
    std::vector<MaskPart> parts;     // ... and its parts
    double lastUse = 0;
    uint64_t lastFrame = 0;
    size_t bytes = 0;
  };
  Entry* Find(ShapeSpec shape);  // made on first use; nullptr when it cannot be
  bool EnsureScratch(int w, int h);  // a scratch texture of at least w x h
  // Copies the `copies_` pieces (mask pixels) of a shape w wide at `box` in `color`, written
  // into the scratch texture a scratchful at a time; false when the scratch fails.
  bool DrawCopies(const Entry& e, int w, SDL_Color color, const SDL_Rect& box);
  static constexpr int kScratchSide = 256;

  SDL_Renderer* renderer_;
  bool software_ = false;
  std::map<ShapeSpec, Entry> cache_;
  size_t bytes_ = 0;
  uint64_t frame_ = 1;  // counts EndFrame calls
  double now_;          // the clock at the last EndFrame: one reading per frame, not per draw
  double lastSweep_;
  std::vector<Uint32> pixels_;     // scratch for uploading a new mask
  std::vector<SDL_Rect> copies_;   // a draw's copied parts (mask pixels)
  std::vector<std::pair<SDL_Rect, SDL_Rect>> pending_;  // copies from the scratch: source, target
  SDL_Texture* scratch_ = nullptr;
  int scratchW_ = 0, scratchH_ = 0;
  long scratchNeed_ = 0;           // the largest icon baked since the last EndFrame
};

}  // namespace platform::sdl
