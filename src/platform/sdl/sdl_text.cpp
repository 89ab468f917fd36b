#include "platform/sdl/sdl_text.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/log.h"
#include "platform/sdl/sdl_texture_cache.h"
#include "platform/sdl/sdl_util.h"

namespace platform::sdl {
namespace {

constexpr double kMaxIdleSeconds = 3;
constexpr int kMaxTextureSide = 8192;

struct Glyph {
  char32_t cp;
  int span;
  int face = 0;
};

// Decodes UTF-8; malformed bytes become U+FFFD. Returns false when any were malformed.
bool DecodeUtf8(const std::string& s, std::vector<char32_t>& out) {
  bool ok = true;
  for (size_t i = 0; i < s.size();) {
    unsigned char c = s[i];
    int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    char32_t cp = len == 1 ? c : len == 2 ? c & 0x1F : len == 3 ? c & 0x0F : c & 0x07;
    bool valid = len > 0 && i + len <= s.size();
    for (int k = 1; valid && k < len; ++k) {
      unsigned char cc = s[i + k];
      valid = (cc >> 6) == 2;
      cp = (cp << 6) | (cc & 0x3F);
    }
    if (valid && ((len == 2 && cp < 0x80) || (len == 3 && cp < 0x800) || (len == 4 && (cp < 0x10000 || cp > 0x10FFFF)) ||
                  (cp >= 0xD800 && cp <= 0xDFFF)))
      valid = false;
    if (!valid) {
      out.push_back(0xFFFD);
      ok = false;
      ++i;
      continue;
    }
    out.push_back(cp);
    i += len;
  }
  return ok;
}

void AppendUtf8(std::string& s, char32_t cp) {
  if (cp < 0x80) {
    s += static_cast<char>(cp);
  } else if (cp < 0x800) {
    s += static_cast<char>(0xC0 | (cp >> 6));
    s += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    s += static_cast<char>(0xE0 | (cp >> 12));
    s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    s += static_cast<char>(0xF0 | (cp >> 18));
    s += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

bool IsSpace(char32_t c) { return c == ' ' || c == 0x3000; }
// Characters of scripts written without spaces: a line may break on either side of them.
bool IsCjk(char32_t c) {
  return (c >= 0x2E80 && c <= 0x303F) || (c >= 0x3040 && c <= 0x31FF) || (c >= 0x3400 && c <= 0x4DBF) ||
         (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF) ||
         (c >= 0x20000 && c <= 0x2FFFF);
}
// Punctuation that must not start a line / end a line.
bool NoBreakBefore(char32_t c) {
  static constexpr char32_t k[] = {0x3001, 0x3002, 0xFF0C, 0xFF0E, 0xFF1A, 0xFF1B, 0xFF01, 0xFF1F, 0xFF09, 0x300D,
                                   0x300F, 0x3011, 0x3009, 0x300B, 0x3015, 0x30FC, 0x3005, 0x3063, 0x30C3, '.',
                                   ',',    '!',    '?',    ')',    ':',    ';'};
  return std::find(std::begin(k), std::end(k), c) != std::end(k);
}
bool NoBreakAfter(char32_t c) {
  static constexpr char32_t k[] = {0x300C, 0x300E, 0xFF08, 0x3010, 0x3008, 0x300A, 0x3014, '('};
  return std::find(std::begin(k), std::end(k), c) != std::end(k);
}
// Scripts and symbols that should stay in the font of the run around them.
bool IsNeutral(char32_t c) {
  return c < 0x80 ? !((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))
                  : (c >= 0x3000 && c <= 0x303F) || (c >= 0xFF00 && c <= 0xFF20);
}

struct Token {
  enum Kind { Word, Space, Newline } kind;
  size_t begin, end;
};

std::vector<Token> Tokenize(const std::vector<Glyph>& g) {
  std::vector<Token> out;
  for (size_t i = 0; i < g.size();) {
    char32_t c = g[i].cp;
    if (c == '\n') {
      out.push_back({Token::Newline, i, i + 1});
      ++i;
      continue;
    }
    size_t j = i + 1;
    if (IsSpace(c)) {
      while (j < g.size() && IsSpace(g[j].cp)) ++j;
      out.push_back({Token::Space, i, j});
    } else {
      while (j < g.size() && g[j].cp != '\n' && !IsSpace(g[j].cp)) {
        char32_t prev = g[j - 1].cp, cur = g[j].cp;
        bool breakHere = (IsCjk(prev) || IsCjk(cur)) && !NoBreakBefore(cur) && !NoBreakAfter(prev);
        if (breakHere) break;
        ++j;
      }
      out.push_back({Token::Word, i, j});
    }
    i = j;
  }
  return out;
}

// Lays glyphs out with one font size and weight; runs are stretches of one span in one face.
class Layout {
 public:
  Layout(FontLibrary& fonts, const std::vector<Glyph>& glyphs, bool bold, int px)
      : fonts_(fonts), g_(glyphs), bold_(bold), px_(px) {}

  TTF_Font* Font(int face) {
    TTF_Font* f = fonts_.Get(face, bold_, px_);
    return f ? f : fonts_.Get(0, bold_, px_);
  }

  template <typename Fn>
  void ForRuns(size_t b, size_t e, Fn fn) {
    while (b < e) {
      size_t j = b;
      std::string text;
      while (j < e && g_[j].span == g_[b].span && g_[j].face == g_[b].face) AppendUtf8(text, g_[j++].cp);
      fn(g_[b].span, g_[b].face, text);
      b = j;
    }
  }

  int Width(size_t b, size_t e) {
    int total = 0;
    ForRuns(b, e, [&](int, int face, const std::string& text) {
      int w = 0, h = 0;
      if (TTF_Font* f = Font(face); f && TTF_SizeUTF8(f, text.c_str(), &w, &h) == 0) total += w;
    });
    return total;
  }

  // Greedy wrapping into [begin, end) glyph ranges; maxWidth <= 0 breaks only at newlines.
  std::vector<std::pair<size_t, size_t>> Lines(int maxWidth) {
    const int limit = maxWidth > 0 ? maxWidth : std::numeric_limits<int>::max();
    std::vector<std::pair<size_t, size_t>> lines;
    const std::vector<Token> tokens = Tokenize(g_);
    // Most labels fit their width whole: one measure of the whole text then gives the line the
    // word-by-word filling below would give (it ends after the last word; opening spaces stay).
    if (maxWidth > 0 && std::none_of(tokens.begin(), tokens.end(), [](const Token& t) { return t.kind == Token::Newline; })) {
      size_t end = 0;
      bool word = false;
      for (const Token& t : tokens) {
        if (t.kind == Token::Word) end = t.end, word = true;
        else if (!word && t.begin == 0) end = t.end;
      }
      if (Width(0, end) <= limit) return {{0, end}};
    }
    size_t ls = 0, le = 0;  // the line being filled
    bool empty = true;
    for (const Token& t : tokens) {
      if (t.kind == Token::Newline) {
        lines.push_back({ls, le});
        ls = le = t.end;
        empty = true;
        continue;
      }
      if (t.kind == Token::Space) {
        if (empty && ls == t.begin) le = t.end;  // spaces opening a paragraph are kept
        continue;
      }
      if (maxWidth <= 0) {  // unwrapped: nothing to measure
        le = t.end;
        empty = false;
        continue;
      }
      if (!empty && Width(ls, t.end) > limit) {  // the word goes to a new line
        lines.push_back({ls, le});
        ls = le = t.begin;
        empty = true;
      }
      size_t wb = t.begin;
      while (wb < t.end) {
        if (Width(ls, t.end) <= limit) {
          le = t.end;
          empty = false;
          break;
        }
        // Too long even alone: break inside the word where it stops fitting.
        size_t k = wb + 1;
        while (k < t.end && Width(ls, k + 1) <= limit) ++k;
        le = k;
        lines.push_back({ls, le});
        ls = le = wb = k;
        empty = true;
      }
    }
    if (!empty || lines.empty() || le > ls) lines.push_back({ls, le});
    return lines;
  }

 private:
  FontLibrary& fonts_;
  const std::vector<Glyph>& g_;
  bool bold_;
  int px_;
};

// Copies src into dst at (x, y), keeping whichever pixel is more opaque (runs never overlap
// much, and plain blending over transparent pixels would darken the glyph edges).
void MaxAlphaBlit(SDL_Surface* src, SDL_Surface* dst, int x, int y) {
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

TextRenderer::TextRenderer(SDL_Renderer* renderer) : renderer_(renderer), now_(NowSeconds()) {
  if (fonts_.HasAnyFont()) engine::Log::Infof("fonts: ", fonts_.Describe());
}

TextRenderer::~TextRenderer() { Forget(); }

void TextRenderer::Forget() {
  for (auto& [key, e] : cache_) SDL_DestroyTexture(e.texture);
  cache_.clear();
  bytes_ = 0;
}

SDL_Surface* TextRenderer::Render(const engine::DrawCmd& cmd, float alphaScale) {
  std::vector<Glyph> glyphs;
  bool japanese = false;
  for (size_t s = 0; s < cmd.spans.size(); ++s) {
    std::vector<char32_t> cps;
    if (!DecodeUtf8(cmd.spans[s].text, cps))
      WarnOnce("text with malformed UTF-8 (shown with replacement marks): \"" + cmd.PlainText() + "\" from " + cmd.source);
    for (char32_t c : cps) {
      if (c == '\t') c = ' ';
      if (c < 0x20 && c != '\n') continue;
      japanese = japanese || (c >= 0x3040 && c <= 0x30FF);
      glyphs.push_back({c, static_cast<int>(s)});
    }
  }
  for (size_t i = 0; i < glyphs.size(); ++i) {
    char32_t c = glyphs[i].cp;
    int prev = i > 0 ? glyphs[i - 1].face : -1;
    glyphs[i].face = IsNeutral(c) && prev >= 0 && fonts_.Provides(prev, c) ? prev : fonts_.FaceFor(c, japanese);
  }

  const int px = std::clamp(static_cast<int>(std::lround(cmd.fontSize)), 1, 1000);
  Layout layout(fonts_, glyphs, cmd.bold, px);
  TTF_Font* primary = layout.Font(0);
  if (!primary) return nullptr;
  const int wrapWidth = cmd.wrap ? std::max(1, static_cast<int>(std::lround(cmd.rect.w))) : 0;

  struct Run {
    SDL_Surface* surface;
    int x, ascent;
  };
  struct Line {
    std::vector<Run> runs;
    int width = 0, ascent = 0, height = 0;
  };
  std::vector<Line> lines;
  int blockW = 0, blockH = 0;
  for (auto [b, e] : layout.Lines(wrapWidth)) {
    Line line;
    line.ascent = TTF_FontAscent(primary);
    int descent = -TTF_FontDescent(primary);
    layout.ForRuns(b, e, [&](int span, int face, const std::string& text) {
      TTF_Font* f = layout.Font(face);
      int w = 0, h = 0;
      if (!f || TTF_SizeUTF8(f, text.c_str(), &w, &h) != 0) return;
      engine::Color c = cmd.spans[span].color;
      SDL_Color col = ToSdl(c.WithAlpha(alphaScale > 0 ? c.a / alphaScale : 0));
      SDL_Surface* s = TTF_RenderUTF8_Blended(f, text.c_str(), col);
      if (s && s->format->format != SDL_PIXELFORMAT_ARGB8888) {
        SDL_Surface* conv = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(s);
        s = conv;
      }
      if (s) line.runs.push_back({s, line.width, TTF_FontAscent(f)});
      line.width += w;
      line.ascent = std::max(line.ascent, TTF_FontAscent(f));
      descent = std::max(descent, -TTF_FontDescent(f));
    });
    line.height = std::max(TTF_FontLineSkip(primary), line.ascent + descent);
    blockW = std::max(blockW, line.width);
    blockH += line.height;
    lines.push_back(std::move(line));
  }

  SDL_Surface* out = nullptr;
  if (blockW > 0 && blockH > 0) {
    if (blockW > kMaxTextureSide || blockH > kMaxTextureSide)
      WarnOnce("text too large to draw whole (cut to " + std::to_string(kMaxTextureSide) + " px): " + cmd.source);
    out = SDL_CreateRGBSurfaceWithFormat(0, std::min(blockW, kMaxTextureSide), std::min(blockH, kMaxTextureSide), 32,
                                         SDL_PIXELFORMAT_ARGB8888);
  }
  if (out) {
    // Transparent, in the text's own colour, so filtering at the edges never pulls in black.
    SDL_Color c0 = cmd.spans.empty() ? SDL_Color{255, 255, 255, 0} : ToSdl(cmd.spans[0].color);
    SDL_FillRect(out, nullptr, SDL_MapRGBA(out->format, c0.r, c0.g, c0.b, 0));
    SDL_LockSurface(out);
  }
  int y = 0;
  for (Line& line : lines) {
    int offset = cmd.alignH == engine::TextAlignH::Left ? 0
                 : cmd.alignH == engine::TextAlignH::Right ? blockW - line.width
                                                            : (blockW - line.width) / 2;
    for (Run& r : line.runs) {
      if (out) {
        SDL_LockSurface(r.surface);
        MaxAlphaBlit(r.surface, out, offset + r.x, y + line.ascent - r.ascent);
        SDL_UnlockSurface(r.surface);
      }
      SDL_FreeSurface(r.surface);
    }
    y += line.height;
  }
  if (out) SDL_UnlockSurface(out);
  return out;
}

void TextRenderer::Draw(const engine::DrawCmd& cmd) {
  if (cmd.spans.empty() || !fonts_.HasAnyFont()) return;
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
  if (drawAlpha <= 0) return;
  std::string& key = key_;  // reused, so a label already cached costs no allocation
  key.clear();
  key += std::to_string(std::lround(cmd.fontSize));
  key += '|';
  key += std::to_string(cmd.wrap ? std::lround(cmd.rect.w) : 0);
  key += '|';
  key += cmd.bold ? 'b' : 'r';
  key += static_cast<char>('0' + static_cast<int>(cmd.alignH));
  for (const auto& s : cmd.spans) {
    engine::Color c = s.color;
    key += '\x1f';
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
    e.bytes = static_cast<size_t>(e.w) * e.h * 4 + 256;
    bytes_ += e.bytes;
    it = cache_.emplace(key, e).first;
  }
  Entry& e = it->second;
  e.lastUse = now_;
  e.lastFrame = frame_;
  if (!e.texture) return;

  const engine::Rect& r = cmd.rect;
  float x = cmd.alignH == engine::TextAlignH::Left ? r.x
            : cmd.alignH == engine::TextAlignH::Right ? r.x + r.w - e.w
                                                       : r.x + (r.w - e.w) / 2;
  float y = cmd.alignV == engine::TextAlignV::Top ? r.y
            : cmd.alignV == engine::TextAlignV::Bottom ? r.y + r.h - e.h
                                                        : r.y + (r.h - e.h) / 2;
  SDL_FRect dst{std::round(x), std::round(y), static_cast<float>(e.w), static_cast<float>(e.h)};
  SDL_SetTextureAlphaMod(e.texture, static_cast<Uint8>(std::lround(drawAlpha * 255)));
  if (cmd.rotation != 0 && std::isfinite(cmd.rotation)) {
    SDL_FPoint centre{r.x + r.w / 2 - dst.x, r.y + r.h / 2 - dst.y};
    SDL_RenderCopyExF(renderer_, e.texture, nullptr, &dst, cmd.rotation, &centre, SDL_FLIP_NONE);
  } else {
    SDL_RenderCopyF(renderer_, e.texture, nullptr, &dst);
  }
}

void TextRenderer::EndFrame() {
  now_ = NowSeconds();
  TrimTextureCache(cache_, bytes_, kBudgetBytes, frame_, now_, kMaxIdleSeconds);
  ++frame_;
}

}  // namespace platform::sdl
