#include "platform/sdl/sdl_shapes.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/sdl/sdl_geometry.h"
#include "platform/sdl/sdl_icons.h"
#include "platform/sdl/sdl_util.h"

namespace platform::sdl {
namespace {

constexpr double kIdleSeconds = 5;
constexpr double kSweepSeconds = 0.5;  // idle textures are looked for this often, not every frame
constexpr size_t kBudgetBytes = 24u << 20;
constexpr float kQuantum = 8;  // radius and stroke steps per pixel

// Signed distance from p (relative to the centre) to a box of half extents (ex, ey) whose
// corners are rounded by r (r <= min(ex, ey)); negative inside.
float RoundedBoxDistance(float px, float py, float ex, float ey, float r) {
  const float qx = std::fabs(px) - ex + r, qy = std::fabs(py) - ey + r;
  const float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
  return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - r;
}

// Signed distance to an ellipse with semi-axes (a, b): exact for circles, the first-order
// estimate f / |grad f| otherwise (exact enough within the pixel of the edge that matters).
float EllipseDistance(float px, float py, float a, float b) {
  if (std::fabs(a - b) < 1e-3f) return std::sqrt(px * px + py * py) - a;
  const float f = (px * px) / (a * a) + (py * py) / (b * b) - 1;
  const float gx = px / (a * a), gy = py / (b * b), g = 2 * std::sqrt(gx * gx + gy * gy);
  return g > 1e-6f ? f / g : -std::min(a, b);
}

}  // namespace

std::vector<uint8_t> ShapeCoverage(const ShapeSpec& shape) {
  const int w = std::max(shape.w, 0), h = std::max(shape.h, 0);
  std::vector<uint8_t> alpha(static_cast<size_t>(w) * h, 0);
  if (w == 0 || h == 0) return alpha;
  if (shape.kind == ShapeKind::Icon) {
    Mesh mesh;
    BuildIcon(shape.icon, static_cast<float>(std::min(w, h)), mesh);
    return mesh.Rasterize(w, h);
  }
  const bool ellipse = shape.kind == ShapeKind::Ellipse;
  const float halfW = w / 2.0f, halfH = h / 2.0f;
  auto cornerRadius = [](float r, float limit) {
    r = std::isfinite(r) ? std::clamp(r, 0.0f, limit) : 0;
    return r < 0.25f ? 0 : r;
  };

  // The distance function and a fade for outlines thinner than a pixel (drawn 1 px wide, fainter).
  float fade = 1;
  auto distance = [&](float px, float py) -> float {
    return ellipse ? EllipseDistance(px, py, halfW, halfH)
                        : RoundedBoxDistance(px, py, halfW, halfH, cornerRadius(shape.radius, std::min(halfW, halfH)));
  };
  const float stroke = std::isfinite(shape.stroke) ? shape.stroke : 0;
  float ex = 0, ey = 0, ri = 0, half = 0;
  const bool outline = stroke > 0 && stroke * 2 < std::min(w, h) - 0.01f;  // else it fills the shape
  if (outline) {
    // The band is centred on the outline inset by stroke / 2.
    ex = halfW - stroke / 2;
    ey = halfH - stroke / 2;
    ri = cornerRadius(shape.radius - stroke / 2, std::min(ex, ey));
    half = std::max(stroke, 1.0f) / 2;
    fade = std::min(stroke, 1.0f);
  }
  auto band = [&](float px, float py) -> float {
    if (ellipse) return std::fabs(EllipseDistance(px, py, ex, ey)) - half;
    // Mitred joins: a sharp centreline keeps sharp corners outside, the hole's corners stay sharp.
    float outer = RoundedBoxDistance(px, py, ex + half, ey + half, ri > 0 ? ri + half : 0);
    if (ex - half <= 0 || ey - half <= 0) return outer;
    return std::max(outer, -RoundedBoxDistance(px, py, ex - half, ey - half, std::max(ri - half, 0.0f)));
  };

  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const float px = x + 0.5f - halfW, py = y + 0.5f - halfH;
      const float d = outline ? band(px, py) : distance(px, py);
      const float cover = std::clamp(0.5f - d, 0.0f, 1.0f) * fade;
      alpha[static_cast<size_t>(y) * w + x] = static_cast<uint8_t>(cover * 255 + 0.5f);
    }
  return alpha;
}

ShapeCache::ShapeCache(SDL_Renderer* renderer) : renderer_(renderer), now_(NowSeconds()), lastSweep_(now_) {}

SDL_Texture* ShapeCache::Get(ShapeSpec shape, SDL_Color color) {
  if (shape.w < 1 || shape.h < 1 || shape.w > kMaxSide || shape.h > kMaxSide) return nullptr;
  auto quantise = [](float v) { return std::isfinite(v) ? std::round(std::clamp(v, 0.0f, 1e4f) * kQuantum) / kQuantum : 0; };
  const bool rounded = shape.kind == ShapeKind::RoundedRect, icon = shape.kind == ShapeKind::Icon;
  shape.radius = rounded ? std::min(quantise(shape.radius), std::min(shape.w, shape.h) / 2.0f) : 0;
  shape.stroke = icon ? 0 : quantise(shape.stroke);
  if (!icon) shape.icon = engine::IconKind::None;

  const Key key{shape, (Uint32{color.r} << 24) | (Uint32{color.g} << 16) | (Uint32{color.b} << 8) | color.a};
  auto it = cache_.find(key);
  if (it != cache_.end()) {
    it->second.lastUse = now_;
    return it->second.texture;
  }
  SDL_Texture* texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, shape.w, shape.h);
  if (!texture) {
    WarnOnce(std::string("shape texture could not be made: ") + SDL_GetError());
    return nullptr;
  }
  const std::vector<uint8_t> alpha = ShapeCoverage(shape);
  std::vector<Uint32> pixels(alpha.size());
  const Uint32 rgb = (Uint32{color.r} << 16) | (Uint32{color.g} << 8) | color.b;
  std::transform(alpha.begin(), alpha.end(), pixels.begin(),
                 [&](uint8_t a) { return (static_cast<Uint32>((a * color.a + 127) / 255) << 24) | rgb; });
  SDL_UpdateTexture(texture, nullptr, pixels.data(), shape.w * 4);
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);  // icons are stretched for partial fills and huge sizes
  const size_t bytes = pixels.size() * 4 + 128;
  cache_.emplace(key, Entry{texture, now_, bytes});
  bytes_ += bytes;
  return texture;
}

void ShapeCache::EndFrame() {
  now_ = NowSeconds();
  if (now_ - lastSweep_ < kSweepSeconds && bytes_ <= kBudgetBytes) return;
  lastSweep_ = now_;
  EvictTextures(cache_, bytes_, now_, kIdleSeconds, kBudgetBytes);
}

void ShapeCache::Forget() {
  for (auto& [shape, entry] : cache_) SDL_DestroyTexture(entry.texture);
  cache_.clear();
  bytes_ = 0;
}

}  // namespace platform::sdl
