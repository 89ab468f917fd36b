#include "platform/sdl/sdl_shapes.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/sdl/sdl_geometry.h"
#include "platform/sdl/sdl_icons.h"
#include "platform/sdl/sdl_texture_cache.h"
#include "platform/sdl/sdl_util.h"

namespace platform::sdl {
namespace {

constexpr double kIdleSeconds = 5;
constexpr double kSweepSeconds = 0.5;  // idle textures are looked for this often, not every frame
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

  auto coverAt = [&](int x, int y) -> uint8_t {
    const float px = x + 0.5f - halfW, py = y + 0.5f - halfH;
    const float d = outline ? band(px, py) : distance(px, py);
    const float cover = std::clamp(0.5f - d, 0.0f, 1.0f) * fade;
    return static_cast<uint8_t>(cover * 255 + 0.5f);
  };
  // Pixel centres mirror exactly about both centre lines (they are multiples of 1/2), and every
  // distance depends on |px| and |py| only, so the top-left quarter decides the whole mask. A
  // filled shape's distance grows with |px| along a row, so from the first solid pixel inwards
  // the row is solid.
  const int halfCols = (w + 1) / 2, halfRows = (h + 1) / 2;
  for (int y = 0; y < halfRows; ++y) {
    uint8_t* row = alpha.data() + static_cast<size_t>(y) * w;
    int x = 0;
    for (; x < halfCols; ++x) {
      row[x] = coverAt(x, y);
      if (!outline && row[x] == 255) break;
    }
    if (x < halfCols) std::fill(row + x, row + halfCols, uint8_t{255});
    for (int m = 0; m < halfCols; ++m) row[w - 1 - m] = row[m];
    if (h - 1 - y != y) std::copy(row, row + w, alpha.data() + static_cast<size_t>(h - 1 - y) * w);
  }
  return alpha;
}

void Tint(SDL_Texture* texture, SDL_Color color) {
  SDL_SetTextureColorMod(texture, color.r, color.g, color.b);
  SDL_SetTextureAlphaMod(texture, color.a);
}

std::vector<MaskPart> PlanMask(const std::vector<uint8_t>& cov, int w, int h) {
  std::vector<MaskPart> parts;
  if (w <= 0 || h <= 0 || cov.size() != static_cast<size_t>(w) * h) return parts;
  auto at = [&](int x, int y) { return cov[static_cast<size_t>(y) * w + x]; };
  // The core: centred, [cx, w - cx) x [cy, h - cy), every pixel the centre's coverage. Rows are
  // tried from the middle outwards; each row's uniform span around the centre narrows the core.
  const uint8_t centre = at(w / 2, h / 2);
  int bestCx = w, bestCy = h;
  long bestArea = 0;
  int cx = 0;
  for (int y = (h - 1) / 2; y >= 0; --y) {
    int a = w / 2;  // first column of this row's (and its mirror's) uniform span
    auto uniform = [&](int x) { return at(x, y) == centre && at(w - 1 - x, y) == centre && at(x, h - 1 - y) == centre &&
                                       at(w - 1 - x, h - 1 - y) == centre; };
    if (!uniform(a)) break;
    while (a > 0 && uniform(a - 1)) --a;
    cx = std::max(cx, a);
    const long area = static_cast<long>(w - 2 * cx) * (h - 2 * y);
    if (area > bestArea) bestArea = area, bestCx = cx, bestCy = y;
  }
  if (bestArea == 0) return {{{0, 0, w, h}, -1}};
  const int cxw = bestCx, cyh = bestCy;
  if (centre > 0) parts.push_back({{cxw, cyh, w - 2 * cxw, h - 2 * cyh}, centre});

  // A band of the rim: filled row by row (or column by column) where each row (column) has one
  // coverage, runs of equal rows merged; otherwise copied whole.
  auto band = [&](SDL_Rect r, bool byRows) {
    if (r.w <= 0 || r.h <= 0) return;
    const int lines = byRows ? r.h : r.w, length = byRows ? r.w : r.h;
    std::vector<uint8_t> value(static_cast<size_t>(lines));
    for (int i = 0; i < lines; ++i) {
      const uint8_t v = byRows ? at(r.x, r.y + i) : at(r.x + i, r.y);
      for (int j = 1; j < length; ++j)
        if ((byRows ? at(r.x + j, r.y + i) : at(r.x + i, r.y + j)) != v) {
          parts.push_back({r, -1});
          return;
        }
      value[static_cast<size_t>(i)] = v;
    }
    for (int i = 0; i < lines;) {
      int j = i + 1;
      while (j < lines && value[static_cast<size_t>(j)] == value[static_cast<size_t>(i)]) ++j;
      if (value[static_cast<size_t>(i)] > 0) {
        SDL_Rect run = byRows ? SDL_Rect{r.x, r.y + i, r.w, j - i} : SDL_Rect{r.x + i, r.y, j - i, r.h};
        parts.push_back({run, value[static_cast<size_t>(i)]});
      }
      i = j;
    }
  };
  const int midW = w - 2 * cxw, midH = h - 2 * cyh;
  band({cxw, 0, midW, cyh}, true);            // above the core
  band({cxw, h - cyh, midW, cyh}, true);      // below
  band({0, cyh, cxw, midH}, false);           // left of it
  band({w - cxw, cyh, cxw, midH}, false);     // right
  for (SDL_Rect corner : {SDL_Rect{0, 0, cxw, cyh}, SDL_Rect{w - cxw, 0, cxw, cyh}, SDL_Rect{0, h - cyh, cxw, cyh},
                          SDL_Rect{w - cxw, h - cyh, cxw, cyh}})
    if (corner.w > 0 && corner.h > 0) parts.push_back({corner, -1});
  return parts;
}

ShapeCache::ShapeCache(SDL_Renderer* renderer) : renderer_(renderer), now_(NowSeconds()), lastSweep_(now_) {
  SDL_RendererInfo info{};
  software_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

ShapeCache::Entry* ShapeCache::Find(ShapeSpec shape) {
  if (shape.w < 1 || shape.h < 1 || shape.w > kMaxSide || shape.h > kMaxSide) return nullptr;
  auto quantise = [](float v) { return std::isfinite(v) ? std::round(std::clamp(v, 0.0f, 1e4f) * kQuantum) / kQuantum : 0; };
  const bool rounded = shape.kind == ShapeKind::RoundedRect, icon = shape.kind == ShapeKind::Icon;
  shape.radius = rounded ? std::min(quantise(shape.radius), std::min(shape.w, shape.h) / 2.0f) : 0;
  shape.stroke = icon ? 0 : quantise(shape.stroke);
  if (!icon) shape.icon = engine::IconKind::None;

  auto it = cache_.find(shape);
  if (it != cache_.end()) {
    it->second.lastUse = now_;
    it->second.lastFrame = frame_;
    return &it->second;
  }
  Entry entry;
  entry.lastUse = now_;
  entry.lastFrame = frame_;
  entry.coverage = ShapeCoverage(shape);
  if (software_) {
    entry.parts = PlanMask(entry.coverage, shape.w, shape.h);
    entry.bytes = entry.coverage.size() + entry.parts.size() * sizeof(MaskPart) + 128;
  } else {
    SDL_Texture* texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, shape.w, shape.h);
    if (!texture) {
      WarnOnce(std::string("shape texture could not be made: ") + SDL_GetError());
      return nullptr;
    }
    pixels_.resize(entry.coverage.size());
    std::transform(entry.coverage.begin(), entry.coverage.end(), pixels_.begin(),
                   [](uint8_t a) { return (Uint32{a} << 24) | 0xFFFFFFu; });
    SDL_UpdateTexture(texture, nullptr, pixels_.data(), shape.w * 4);
    if (pixels_.capacity() > (256u << 10)) std::vector<Uint32>().swap(pixels_);  // a big scratch is not kept
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);  // icons are stretched for partial fills and huge sizes
    entry.texture = texture;
    std::vector<uint8_t>().swap(entry.coverage);  // the texture holds it
    entry.bytes = static_cast<size_t>(shape.w) * shape.h * 4 + 128;
  }
  bytes_ += entry.bytes;
  return &cache_.emplace(shape, std::move(entry)).first->second;
}

bool ShapeCache::EnsureScratch(int w, int h) {
  if (scratch_ && scratchW_ >= w && scratchH_ >= h) return true;
  if (scratch_) SDL_DestroyTexture(scratch_);
  scratchW_ = std::max(scratchW_, w);
  scratchH_ = std::max(scratchH_, h);
  scratch_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, scratchW_, scratchH_);
  if (!scratch_) {
    WarnOnce(std::string("shape scratch texture could not be made: ") + SDL_GetError());
    scratchW_ = scratchH_ = 0;
    return false;
  }
  SDL_SetTextureBlendMode(scratch_, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(scratch_, SDL_ScaleModeLinear);
  return true;
}

bool ShapeCache::DrawCopies(const Entry& e, int w, SDL_Color color, const SDL_Rect& box) {
  if (!EnsureScratch(kScratchSide, kScratchSide)) return false;
  Uint32 lut[256];
  for (int c = 0; c < 256; ++c) lut[c] = TintedPixel(static_cast<uint8_t>(c), color);
  // The pieces are packed on shelves; a full scratch is drawn and refilled. Locking waits for
  // the queued copies of its last contents to be drawn first.
  void* pixels = nullptr;
  int pitch = 0;
  pending_.clear();
  int x = 0, y = 0, shelf = 0;
  auto lock = [&] {
    x = y = shelf = 0;
    if (SDL_LockTexture(scratch_, nullptr, &pixels, &pitch) == 0) return true;
    WarnOnce(std::string("shape scratch texture could not be locked: ") + SDL_GetError());
    return false;
  };
  auto draw = [&] {
    SDL_UnlockTexture(scratch_);
    for (const auto& [src, dst] : pending_) SDL_RenderCopy(renderer_, scratch_, &src, &dst);
    pending_.clear();
  };
  if (!lock()) return false;
  for (const SDL_Rect& r : copies_)
    for (int ty = r.y; ty < r.y + r.h; ty += kScratchSide)
      for (int tx = r.x; tx < r.x + r.w; tx += kScratchSide) {
        const int cw = std::min(kScratchSide, r.x + r.w - tx), ch = std::min(kScratchSide, r.y + r.h - ty);
        if (x + cw > scratchW_) y += shelf, x = 0, shelf = 0;
        if (y + ch > scratchH_) {
          draw();
          if (!lock()) return false;
        }
        for (int row = 0; row < ch; ++row) {
          const uint8_t* m = e.coverage.data() + static_cast<size_t>(ty + row) * w + tx;
          Uint32* out = reinterpret_cast<Uint32*>(static_cast<uint8_t*>(pixels) + static_cast<size_t>(y + row) * pitch) + x;
          for (int i = 0; i < cw; ++i) out[i] = lut[m[i]];
        }
        pending_.push_back({{x, y, cw, ch}, {box.x + tx, box.y + ty, cw, ch}});
        x += cw;
        shelf = std::max(shelf, ch);
      }
  draw();
  return true;
}

bool ShapeCache::Draw(ShapeSpec shape, SDL_Color color, const SDL_Rect& box) {
  Entry* e = Find(shape);
  if (!e) return false;
  if (!software_) {
    Tint(e->texture, color);
    SDL_RenderCopy(renderer_, e->texture, nullptr, &box);
    return true;
  }
  // Only what can show is baked and copied: the clip rectangle within the target.
  SDL_Rect view{0, 0, 0, 0};
  SDL_GetRendererOutputSize(renderer_, &view.w, &view.h);
  if (SDL_RenderIsClipEnabled(renderer_)) {
    SDL_Rect clip{};
    SDL_RenderGetClipRect(renderer_, &clip);
    if (!SDL_IntersectRect(&view, &clip, &view)) return true;
  }
  copies_.clear();
  bool filled = false;
  for (const MaskPart& part : e->parts) {
    if (part.coverage == 0) continue;  // a blended copy of nothing changes nothing
    if (part.coverage == 255 && color.a == 255) {
      // Covers its pixels outright, as a copy of opaque pixels would: a plain fill.
      if (!filled) {
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, 255);
        filled = true;
      }
      const SDL_Rect dst{box.x + part.rect.x, box.y + part.rect.y, part.rect.w, part.rect.h};
      SDL_RenderFillRect(renderer_, &dst);
      continue;
    }
    const SDL_Rect dst{box.x + part.rect.x, box.y + part.rect.y, part.rect.w, part.rect.h};
    SDL_Rect shown{};
    if (SDL_IntersectRect(&dst, &view, &shown)) copies_.push_back({shown.x - box.x, shown.y - box.y, shown.w, shown.h});
  }
  if (filled) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  return copies_.empty() || DrawCopies(*e, shape.w, color, box);
}

SDL_Texture* ShapeCache::Tinted(ShapeSpec shape, SDL_Color color, SDL_Rect& src) {
  Entry* e = Find(shape);
  if (!e) return nullptr;
  src = {0, 0, shape.w, shape.h};
  if (!software_) {
    Tint(e->texture, color);
    return e->texture;
  }
  // The whole shape at the scratch's corner (it grows for a big icon, and shrinks again).
  if (!EnsureScratch(shape.w, shape.h)) return nullptr;
  scratchNeed_ = std::max(scratchNeed_, static_cast<long>(shape.w) * shape.h);
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(scratch_, nullptr, &pixels, &pitch) != 0) {
    WarnOnce(std::string("shape scratch texture could not be locked: ") + SDL_GetError());
    return nullptr;
  }
  Uint32 lut[256];
  for (int c = 0; c < 256; ++c) lut[c] = TintedPixel(static_cast<uint8_t>(c), color);
  for (int row = 0; row < shape.h; ++row) {
    const uint8_t* m = e->coverage.data() + static_cast<size_t>(row) * shape.w;
    Uint32* out = reinterpret_cast<Uint32*>(static_cast<uint8_t*>(pixels) + static_cast<size_t>(row) * pitch);
    for (int i = 0; i < shape.w; ++i) out[i] = lut[m[i]];
  }
  SDL_UnlockTexture(scratch_);
  return scratch_;
}

void ShapeCache::EndFrame() {
  now_ = NowSeconds();
  if (now_ - lastSweep_ >= kSweepSeconds || bytes_ > kBudgetBytes) {
    lastSweep_ = now_;
    TrimTextureCache(cache_, bytes_, kBudgetBytes, frame_, now_, kIdleSeconds);
  }
  // A scratch grown for one big icon is not kept once frames need far less.
  const long scratchArea = static_cast<long>(scratchW_) * scratchH_;
  if (scratch_ && scratchArea > static_cast<long>(kScratchSide) * kScratchSide && scratchArea > 4 * scratchNeed_) {
    SDL_DestroyTexture(scratch_);
    scratch_ = nullptr;
    scratchW_ = scratchH_ = 0;
  }
  scratchNeed_ = 0;
  ++frame_;
}

void ShapeCache::Forget() {
  for (auto& [shape, entry] : cache_)
    if (entry.texture) SDL_DestroyTexture(entry.texture);
  cache_.clear();
  bytes_ = 0;
  if (scratch_) SDL_DestroyTexture(scratch_);
  scratch_ = nullptr;
  scratchW_ = scratchH_ = 0;
}

}  // namespace platform::sdl
