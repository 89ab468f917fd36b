#include "engine/text_layout.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {
namespace {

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

template <size_t N>
bool OneOf(const char32_t (&set)[N], char32_t c) {
  return std::find(std::begin(set), std::end(set), c) != std::end(set);
}

bool IsSpace(char32_t c) { return c == ' ' || c == 0x3000; }
bool IsDigit(char32_t c) { return (c >= '0' && c <= '9') || (c >= 0xFF10 && c <= 0xFF19); }
// Characters of scripts written without spaces (Han, kana, their punctuation and full-width
// forms): a line may break on either side of them. Hangul is not among them: Korean is
// written with spaces between words and breaks only there.
bool IsCjk(char32_t c) {
  if (c >= 0x3130 && c <= 0x318F) return false;  // Hangul compatibility jamo
  return (c >= 0x2E80 && c <= 0x303F) || (c >= 0x3040 && c <= 0x31FF) || (c >= 0x3400 && c <= 0x4DBF) ||
         (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF) ||
         (c >= 0x20000 && c <= 0x2FFFF);
}
// What must not start a line: closing brackets and punctuation, small kana, the prolonged
// sound mark, iteration marks and middle dots.
bool NoBreakBefore(char32_t c) {
  static constexpr char32_t k[] = {
      // closing punctuation, full and half width
      0x3001, 0x3002, 0xFF0C, 0xFF0E, 0xFF1A, 0xFF1B, 0xFF01, 0xFF1F, 0xFF09, 0xFF3D, 0xFF5D, 0x300D, 0x300F,
      0x3011, 0x3009, 0x300B, 0x3015, 0x3017, 0x3019, 0x301F, 0xFF61, 0xFF63, 0xFF64, 0x2019, 0x201D, 0x2026,
      0x2025, 0xFF5E, 0x301C, 0xFF05, '.', ',', '!', '?', ')', ']', '}', ':', ';', '%',
      // small hiragana and katakana
      0x3041, 0x3043, 0x3045, 0x3047, 0x3049, 0x3063, 0x3083, 0x3085, 0x3087, 0x308E, 0x3095, 0x3096, 0x30A1,
      0x30A3, 0x30A5, 0x30A7, 0x30A9, 0x30C3, 0x30E3, 0x30E5, 0x30E7, 0x30EE, 0x30F5, 0x30F6, 0xFF67, 0xFF68,
      0xFF69, 0xFF6A, 0xFF6B, 0xFF6C, 0xFF6D, 0xFF6E, 0xFF6F, 0xFF70,
      // prolonged sound, iteration marks, middle dot
      0x30FC, 0x3005, 0x309D, 0x309E, 0x30FD, 0x30FE, 0x30FB, 0x30A0, 0x303B};
  return OneOf(k, c) || (c >= 0x31F0 && c <= 0x31FF);  // small katakana extensions
}
// What must not end a line: opening brackets and quotes.
bool NoBreakAfter(char32_t c) {
  static constexpr char32_t k[] = {0x300C, 0x300E, 0xFF08, 0xFF3B, 0xFF5B, 0x3010, 0x3008, 0x300A,
                                   0x3014, 0x3016, 0x3018, 0x301D, 0x2018, 0x201C, '(', '[', '{'};
  return OneOf(k, c);
}
// A line may break between these two characters of one stretch without spaces.
bool BreakBetween(char32_t prev, char32_t cur) {
  if (!IsCjk(prev) && !IsCjk(cur)) return false;
  if (NoBreakBefore(cur) || NoBreakAfter(prev)) return false;
  if (IsDigit(prev) && (IsDigit(cur) || IsCjk(cur))) return false;  // "3個", "１２月"
  return true;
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
      while (j < g.size() && g[j].cp != '\n' && !IsSpace(g[j].cp) && !BreakBetween(g[j - 1].cp, g[j].cp)) ++j;
      out.push_back({Token::Word, i, j});
    }
    i = j;
  }
  return out;
}

// Lays the glyphs out at one size.
class Layout {
 public:
  Layout(TextMeasurer& measurer, const std::vector<Glyph>& glyphs, const std::vector<Token>& tokens, bool bold)
      : m_(measurer), g_(glyphs), tokens_(tokens), bold_(bold) {}

  // Calls fn(span, face, text) for each stretch of one span in one face within [b, e).
  template <typename Fn>
  void ForRuns(size_t b, size_t e, Fn fn) const {
    std::string text;
    while (b < e) {
      size_t j = b;
      text.clear();
      while (j < e && g_[j].span == g_[b].span && g_[j].face == g_[b].face) AppendUtf8(text, g_[j++].cp);
      fn(g_[b].span, g_[b].face, text);
      b = j;
    }
  }

  float Width(size_t b, size_t e, int px) const {
    float total = 0;
    ForRuns(b, e, [&](int, int face, const std::string& text) { total += m_.Width(text, face, bold_, px); });
    return total;
  }

  // Greedy filling into [begin, end) glyph ranges; maxWidth <= 0 breaks only at newlines. A
  // word wider than the line stays whole on a line of its own; `tooWide` then says so.
  std::vector<std::pair<size_t, size_t>> Lines(float maxWidth, int px, bool& tooWide) const {
    tooWide = false;
    const float limit = maxWidth > 0 ? maxWidth : std::numeric_limits<float>::max();
    std::vector<std::pair<size_t, size_t>> lines;
    // Most labels fit their width whole: one measure of the whole text then gives the line the
    // word-by-word filling below would give (it ends after the last word; opening spaces stay).
    if (maxWidth > 0 && std::none_of(tokens_.begin(), tokens_.end(), [](const Token& t) { return t.kind == Token::Newline; })) {
      size_t end = 0;
      bool word = false;
      for (const Token& t : tokens_) {
        if (t.kind == Token::Word) end = t.end, word = true;
        else if (!word && t.begin == 0) end = t.end;
      }
      if (Width(0, end, px) <= limit) return {{0, end}};
    }
    size_t ls = 0, le = 0;  // the line being filled
    bool empty = true;
    for (const Token& t : tokens_) {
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
      if (!empty && Width(ls, t.end, px) > limit) {  // the word goes to a new line
        lines.push_back({ls, le});
        ls = le = t.begin;
        empty = true;
      }
      if (empty && Width(ls, t.end, px) > limit) tooWide = true;
      le = t.end;
      empty = false;
    }
    if (!empty || lines.empty() || le > ls) lines.push_back({ls, le});
    return lines;
  }

  TextBlock Build(float wrapWidth, int px, TextAlignH alignH, bool& tooWide) const {
    TextBlock block;
    block.px = px;
    const FontMetrics primary = m_.Metrics(0, bold_, px);
    for (auto [b, e] : Lines(wrapWidth, px, tooWide)) {
      TextLine line;
      line.y = block.height;
      line.ascent = primary.ascent;
      float descent = primary.descent;
      ForRuns(b, e, [&](int span, int face, const std::string& text) {
        const FontMetrics fm = face == 0 ? primary : m_.Metrics(face, bold_, px);
        TextRun run{text, span, face, line.width, m_.Width(text, face, bold_, px), fm.ascent};
        line.width += run.width;
        line.ascent = std::max(line.ascent, fm.ascent);
        descent = std::max(descent, fm.descent);
        line.runs.push_back(std::move(run));
      });
      line.height = std::max(primary.lineSkip, line.ascent + descent);
      block.width = std::max(block.width, line.width);
      block.height += line.height;
      block.lines.push_back(std::move(line));
    }
    for (TextLine& line : block.lines) {
      const float offset = alignH == TextAlignH::Left    ? 0
                           : alignH == TextAlignH::Right ? block.width - line.width
                                                         : (block.width - line.width) / 2;
      for (TextRun& run : line.runs) run.x += offset;
    }
    return block;
  }

 private:
  TextMeasurer& m_;
  const std::vector<Glyph>& g_;
  const std::vector<Token>& tokens_;
  bool bold_;
};

}  // namespace

int TextPixels(float fontSize) {
  if (!std::isfinite(fontSize)) return 1;
  return std::clamp(static_cast<int>(std::lround(std::clamp(fontSize, 0.0f, 1000.0f))), 1, 1000);
}

TextBlock LayOutText(const DrawCmd& cmd, TextMeasurer& measurer) {
  std::vector<Glyph> glyphs;
  bool japanese = false, malformed = false;
  std::vector<char32_t> cps;
  for (size_t s = 0; s < cmd.spans.size(); ++s) {
    cps.clear();
    malformed = !DecodeUtf8(cmd.spans[s].text, cps) || malformed;
    for (char32_t c : cps) {
      if (c == '\t') c = ' ';
      if (c < 0x20 && c != '\n') continue;
      japanese = japanese || (c >= 0x3040 && c <= 0x30FF);
      glyphs.push_back({c, static_cast<int>(s)});
    }
  }
  for (size_t i = 0; i < glyphs.size(); ++i) glyphs[i].face = measurer.FaceFor(glyphs[i].cp, i > 0 ? glyphs[i - 1].face : -1, japanese);

  const std::vector<Token> tokens = Tokenize(glyphs);
  const Layout layout(measurer, glyphs, tokens, cmd.bold);
  const bool fitting = cmd.minFontSize > 0;
  const float wrapWidth = cmd.wrap ? std::max(1.0f, std::round(cmd.rect.w)) : 0.0f;
  // The width a line must keep to: the wrap width, or for a shrinking label the rectangle's.
  const float lineLimit = cmd.wrap ? wrapWidth : fitting ? std::max(1.0f, std::round(cmd.rect.w)) : 0.0f;
  const float heightLimit = cmd.rect.h + 0.5f;

  struct Try {
    TextBlock block;
    bool tooWide = false;
    bool tooTall = false;
  };
  auto at = [&](int px) {
    Try t;
    t.block = layout.Build(wrapWidth, px, cmd.alignH, t.tooWide);
    if (!cmd.wrap && lineLimit > 0) t.tooWide = t.block.width > lineLimit;
    t.tooTall = t.block.height > heightLimit;
    return t;
  };
  // The largest size in [lo, hi] for which `ok` holds (sizes grow monotonically worse), else lo - 1.
  auto largest = [&](int lo, int hi, auto ok) {
    int best = lo - 1;
    while (lo <= hi) {
      const int mid = (lo + hi) / 2;
      if (ok(at(mid))) best = mid, lo = mid + 1;
      else hi = mid - 1;
    }
    return best;
  };

  const int px = TextPixels(cmd.fontSize);
  Try result = at(px);
  if (fitting && (result.tooWide || result.tooTall)) {
    const int minPx = std::clamp(TextPixels(cmd.minFontSize), 1, px);
    int chosen = largest(minPx, px - 1, [](const Try& t) { return !t.tooWide && !t.tooTall; });
    if (chosen < minPx) {
      // Even the smallest size is too tall: stay there, unless a word is still wider than a
      // line, which shrinks on until it fits (a word is never cut).
      chosen = minPx;
      if (at(minPx).tooWide) chosen = std::max(1, largest(1, minPx - 1, [](const Try& t) { return !t.tooWide; }));
    }
    result = at(chosen);
  }
  result.block.malformed = malformed;
  result.block.overflows = (lineLimit > 0 && result.tooWide) || (fitting && result.tooTall);
  return std::move(result.block);
}

Vec2 TextBlockOrigin(const DrawCmd& cmd, float blockWidth, float blockHeight) {
  const Rect& r = cmd.rect;
  const float x = cmd.alignH == TextAlignH::Left    ? r.x
                  : cmd.alignH == TextAlignH::Right ? r.x + r.w - blockWidth
                                                    : r.x + (r.w - blockWidth) / 2;
  const float y = cmd.alignV == TextAlignV::Top      ? r.y
                  : cmd.alignV == TextAlignV::Bottom ? r.y + r.h - blockHeight
                                                     : r.y + (r.h - blockHeight) / 2;
  return {x, y};
}

}  // namespace engine
