/*
 * Draws text commands through a cache of ready-made textures. A draw builds a key from the
 * command; on a miss the text is laid out with the font measurer, its runs are merged into one
 * surface at their shared baselines, and that surface becomes a texture. On a hit only placement,
 * overall alpha and rotation are left to apply. Draws stamp their entry with the clock and frame
 * number that EndFrame advances, so EndFrame has to run once per frame for old textures to age
 * out.
 */
#include "platform/sdl/sdl_text.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <string_view>

#include "engine/log.h"
#include "engine/text_layout.h"
#include "platform/sdl/sdl_texture_cache.h"
#include "platform/sdl/sdl_util.h"

namespace platform::sdl {
namespace {

constexpr double kMaxIdleSeconds = 3;
constexpr int kMaxTextureSide = 8192;

// Scripts and symbols that should stay in the font of the run around them.
bool IsNeutral(char32_t c) {
  // Fullwidth digits (U+FF10 to U+FF19) count as neutral too, unlike ASCII ones; the range stops
  // just before fullwidth A at U+FF21.
  return c < 0x80 ? !((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))
                  : (c >= 0x3000 && c <= 0x303F) || (c >= 0xFF00 && c <= 0xFF20);
}

// Copies src into dst at (x, y), keeping whichever pixel is more opaque (runs never overlap
// much, and plain blending over transparent pixels would darken the glyph edges).
void MaxAlphaBlit(SDL_Surface* src, SDL_Surface* dst, int x, int y) {
  // Both surfaces must be locked 32-bit ARGB8888, as alpha is read from the top byte. A winning
  // pixel is taken whole, colour included: alpha 200 replaces 120, and a tie keeps what is there.
  // Pixels outside dst are skipped, which is what crops oversized text.
  for (int sy = 0; sy < src->h; ++sy) {
    int dy = y + sy;
    if (dy < 0 || dy >= dst->h) continue;
    auto* s = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(src->pixels) + sy * src->pitch);
    auto* d = reinterpret_cast<Uint32*>(static_cast<Uint8*>(dst->pixels) + dy * dst->pitch);
    for (int sx = 0; sx < src->w; ++sx) {
      int dx = x + sx;
      if (dx < 0 || dx >= dst->w) continue;
      if ((s[sx] >> 24) > (d[dx] >> 24)) d[dx] = s[sx];
    }
  }
}

}  // namespace

// Falls back to face 0 in the same weight and size; the result can still be null, so callers check
// it.
TTF_Font* TtfMeasurer::Font(int face, bool bold, int px) {
  TTF_Font* f = fonts_.Get(face, bold, px);
  return f ? f : fonts_.Get(0, bold, px);
}

int TtfMeasurer::FaceFor(char32_t cp, int previous, bool japanese) {
  // A negative `previous` means there is no run to continue. A bracket after Japanese text stays
  // in that run's face only if the face has the glyph.
  return IsNeutral(cp) && previous >= 0 && fonts_.Provides(previous, cp) ? previous : fonts_.FaceFor(cp, japanese);
}

float TtfMeasurer::Width(std::string_view utf8, int face, bool bold, int px) {
  int w = 0, h = 0;
  // A string_view need not end in a NUL, which SDL_ttf expects, hence the copy.
  text_.assign(utf8);
  TTF_Font* f = Font(face, bold, px);
  return f && TTF_SizeUTF8(f, text_.c_str(), &w, &h) == 0 ? static_cast<float>(w) : 0.0f;
}

engine::FontMetrics TtfMeasurer::Metrics(int face, bool bold, int px) {
  TTF_Font* f = Font(face, bold, px);
  if (!f) return {};
  // SDL_ttf gives the descent as a negative number below the baseline; it is negated into a
  // positive distance.
  return {static_cast<float>(TTF_FontAscent(f)), static_cast<float>(-TTF_FontDescent(f)),
          static_cast<float>(TTF_FontLineSkip(f))};
}

TextRenderer::TextRenderer(SDL_Renderer* renderer)
    : renderer_(renderer), fonts_(FontLibrary::TakePrepared()), now_(NowSeconds()) {
  if (!fonts_) fonts_ = std::make_unique<FontLibrary>();
  if (fonts_->HasAnyFont()) engine::Log::Infof("fonts: ", fonts_->Describe());
}

TextRenderer::~TextRenderer() { Forget(); }

// Has to run while the renderer still exists, since destroying a renderer frees its textures as
// well.
void TextRenderer::Forget() {
  for (auto& [key, e] : cache_) SDL_DestroyTexture(e.texture);
  cache_.clear();
  bytes_ = 0;
}

// Returns a surface the caller must free, or null when there is no font, nothing to show or no
// memory for it. Span alphas are divided by `alphaScale`, the greatest of them, so 0.4 and 0.2 are
// baked as 1.0 and 0.5 and Draw multiplies the 0.4 back in.
SDL_Surface* TextRenderer::Render(const engine::DrawCmd& cmd, float alphaScale) {
  TtfMeasurer measurer(*fonts_);
  if (!measurer.Font(0, cmd.bold, engine::TextPixels(cmd.fontSize))) return nullptr;
  const engine::TextBlock block = engine::LayOutText(cmd, measurer);
  if (block.malformed)
    WarnOnce("text with malformed UTF-8 (shown with replacement marks): \"" + cmd.PlainText() + "\" from " + cmd.source);
  const int blockW = static_cast<int>(std::ceil(block.width)), blockH = static_cast<int>(std::ceil(block.height));

  SDL_Surface* out = nullptr;
  if (blockW > 0 && blockH > 0) {
    if (blockW > kMaxTextureSide || blockH > kMaxTextureSide)
      WarnOnce("text too large to draw whole (cut to " + std::to_string(kMaxTextureSide) + " px): " + cmd.source);
    out = SDL_CreateRGBSurfaceWithFormat(0, std::min(blockW, kMaxTextureSide), std::min(blockH, kMaxTextureSide), 32,
                                         SDL_PIXELFORMAT_ARGB8888);
  }
  if (!out) return nullptr;
  // Transparent, in the text's own colour, so filtering at the edges never pulls in black.
  SDL_Color c0 = cmd.spans.empty() ? SDL_Color{255, 255, 255, 0} : ToSdl(cmd.spans[0].color);
  SDL_FillRect(out, nullptr, SDL_MapRGBA(out->format, c0.r, c0.g, c0.b, 0));
  SDL_LockSurface(out);
  for (const engine::TextLine& line : block.lines) {
    for (const engine::TextRun& run : line.runs) {
      TTF_Font* f = measurer.Font(run.face, cmd.bold, block.px);
      if (!f || run.text.empty()) continue;
      engine::Color c = cmd.spans[run.span].color;
      SDL_Surface* s = TTF_RenderUTF8_Blended(f, run.text.c_str(), ToSdl(c.WithAlpha(alphaScale > 0 ? c.a / alphaScale : 0)));
      // MaxAlphaBlit reads only ARGB8888. A failed conversion leaves null, and the run is skipped
      // below.
      if (s && s->format->format != SDL_PIXELFORMAT_ARGB8888) {
        SDL_Surface* conv = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(s);
        s = conv;
      }
      if (!s) continue;
      SDL_LockSurface(s);
      // Lines the runs up on one baseline: with a line ascent of 20 and a run ascent of 15, the
      // run starts 5 px below the line's top.
      MaxAlphaBlit(s, out, static_cast<int>(run.x), static_cast<int>(line.y + line.ascent - run.ascent));
      SDL_UnlockSurface(s);
      SDL_FreeSurface(s);
    }
  }
  SDL_UnlockSurface(out);
  return out;
}

void TextRenderer::Draw(const engine::DrawCmd& cmd) {
  if (cmd.spans.empty() || !fonts_->HasAnyFont()) return;
  // The negated test also catches NaN; neither NaN nor infinity may reach the rounding in the key.
  if (!(cmd.fontSize > 0) || !std::isfinite(cmd.fontSize)) {
    WarnOnce("text with font size " + std::to_string(cmd.fontSize) + " is not drawn: " + cmd.source);
    return;
  }
  if (cmd.fontSize > 1000) WarnOnce("text font size " + std::to_string(cmd.fontSize) + " is capped at 1000 px: " + cmd.source);

  // Key: everything that changes the pixels. A common alpha is applied at draw time instead,
  // so fading labels keep their texture.
  float alpha = 0;
  for (const auto& s : cmd.spans) alpha = std::max(alpha, engine::Clamp01(s.color.a));
  const float drawAlpha = alpha * engine::Clamp01(cmd.color.a);
  // Past this point `alpha` is above zero, which the division in the key relies on.
  if (drawAlpha <= 0) return;
  std::string& key = key_;  // reused, so a label already cached costs no allocation
  key.clear();
  key += std::to_string(std::lround(cmd.fontSize));
  key += '|';
  key += std::to_string(cmd.wrap ? std::lround(cmd.rect.w) : 0);
  key += '|';
  key += cmd.bold ? 'b' : 'r';
  key += static_cast<char>('0' + static_cast<int>(cmd.alignH));
  if (cmd.minFontSize > 0) {  // a shrinking label also depends on its height and its smallest size
    key += '|';
    key += std::to_string(std::lround(cmd.rect.h));
    key += '>';
    key += std::to_string(std::lround(cmd.minFontSize));
  }
  for (const auto& s : cmd.spans) {
    engine::Color c = s.color;
    key += '\x1f';
    // Alpha relative to the strongest span: a label fading from 0.8 and 0.4 to 0.4 and 0.2 gives
    // the same key throughout.
    key += c.WithAlpha(c.a / alpha).ToHexRgba();
    key += s.text;
  }

  auto it = cache_.find(key);
  if (it == cache_.end()) {
    Entry e;
    if (SDL_Surface* surface = Render(cmd, alpha)) {
      e.texture = SDL_CreateTextureFromSurface(renderer_, surface);
      e.w = surface->w;
      e.h = surface->h;
      SDL_FreeSurface(surface);
      if (!e.texture) WarnOnce(std::string("text texture could not be made: ") + SDL_GetError());
    }
    if (e.texture) {
      SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
      SDL_SetTextureScaleMode(e.texture, SDL_ScaleModeLinear);
    }
    // A failed render is cached as well, with a null texture, so it is not tried again at every
    // draw while its entry lasts.
    e.bytes = static_cast<size_t>(e.w) * e.h * 4 + 256;
    bytes_ += e.bytes;
    it = cache_.emplace(key, e).first;
  }
  Entry& e = it->second;
  e.lastUse = now_;
  e.lastFrame = frame_;
  if (!e.texture) return;

  const engine::Rect& r = cmd.rect;
  // Text wider than the rectangle is not clipped here; centred, it spills equally over both sides.
  float x = cmd.alignH == engine::TextAlignH::Left ? r.x
            : cmd.alignH == engine::TextAlignH::Right ? r.x + r.w - e.w
                                                       : r.x + (r.w - e.w) / 2;
  float y = cmd.alignV == engine::TextAlignV::Top ? r.y
            : cmd.alignV == engine::TextAlignV::Bottom ? r.y + r.h - e.h
                                                        : r.y + (r.h - e.h) / 2;
  // Whole-pixel positions keep the linear filter from blurring unrotated text.
  SDL_FRect dst{std::round(x), std::round(y), static_cast<float>(e.w), static_cast<float>(e.h)};
  // The texture is shared by labels with the same key, so its alpha has to be set at every draw.
  SDL_SetTextureAlphaMod(e.texture, static_cast<Uint8>(std::lround(drawAlpha * 255)));
  if (cmd.rotation != 0 && std::isfinite(cmd.rotation)) {
    // SDL takes the pivot relative to dst's corner. This is the rectangle's centre, not the
    // texture's: for 60 px of left-aligned text in a 100 px box it lies at 50, not 30.
    SDL_FPoint centre{r.x + r.w / 2 - dst.x, r.y + r.h / 2 - dst.y};
    SDL_RenderCopyExF(renderer_, e.texture, nullptr, &dst, cmd.rotation, &centre, SDL_FLIP_NONE);
  } else {
    SDL_RenderCopyF(renderer_, e.texture, nullptr, &dst);
  }
}

void TextRenderer::EndFrame() {
  now_ = NowSeconds();
  // Trimming comes before the frame number moves on, so entries drawn in the frame just finished
  // still carry the number passed here.
  TrimTextureCache(cache_, bytes_, kBudgetBytes, frame_, now_, kMaxIdleSeconds);
  ++frame_;
}

}  // namespace platform::sdl
