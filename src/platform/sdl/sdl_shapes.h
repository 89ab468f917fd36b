// Rounded rectangles, ellipses, their outlines and the vector icons as cached textures. A shape
// of a given pixel size, corner radius, stroke and colour is rasterised once into a texture —
// the colour with alpha = coverage x the colour's alpha — and every later draw is a plain copy.
// On a software renderer that copy is a blit, many times cheaper than filling the equivalent
// anti-aliased triangle mesh; on an accelerated renderer it is a single quad. The colour is baked
// in rather than applied with texture colour/alpha mods because SDL's software blitters are
// several times slower when they have to modulate.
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
std::vector<uint8_t> ShapeCoverage(const ShapeSpec& shape);

class ShapeCache {
 public:
  static constexpr int kMaxSide = 2048;  // bigger shapes are not cached (the caller meshes them)

  explicit ShapeCache(SDL_Renderer* renderer);  // does not own the renderer
  ~ShapeCache() { Forget(); }
  ShapeCache(const ShapeCache&) = delete;
  ShapeCache& operator=(const ShapeCache&) = delete;

  // The shape in `color` (w x h, blended; leave its colour and alpha mods alone), made on first
  // use. Radius and stroke are rounded to 1/8 px so near-equal shapes share one texture.
  // nullptr when the size is out of range or the texture cannot be made.
  SDL_Texture* Get(ShapeSpec shape, SDL_Color color);
  // Frees textures idle for a few seconds, then the least recently used beyond the memory
  // budget; call once per frame.
  void EndFrame();
  void Forget();  // drops every texture
  size_t CachedCount() const { return cache_.size(); }

 private:
  struct Key {
    ShapeSpec shape;
    Uint32 rgba;
    auto operator<=>(const Key&) const = default;
  };
  struct Entry {
    SDL_Texture* texture = nullptr;
    double lastUse = 0;
    size_t bytes = 0;
  };
  SDL_Renderer* renderer_;
  std::map<Key, Entry> cache_;
  size_t bytes_ = 0;
  double now_;  // the clock at the last EndFrame: one reading per frame, not per draw
  double lastSweep_;
};

}  // namespace platform::sdl
