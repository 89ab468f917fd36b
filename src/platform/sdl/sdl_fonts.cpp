/*
 * Chooses a font file for each of three faces and keeps the SDL_ttf fonts opened from them. A
 * request that needs a face goes to Resolve, which settles that face once: FindFiles tries the
 * fixed paths in kKnown, then asks fontconfig through Find and Match. Open creates the font or
 * resizes the one already held. The tables kKnown, kFaceNames and kCovers share their index with
 * faces_. PrepareAhead builds a whole library on another thread and TakePrepared hands it over
 * through one future; the library has no lock, so one thread at a time may use it.
 */
#include "platform/sdl/sdl_fonts.h"

#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <future>
#include <optional>
#include <system_error>
#include <vector>
#include <strings.h>

#include "engine/log.h"

namespace platform::sdl {
namespace {

// Probe characters: one Hangul syllable, one hiragana letter and one Han character stand for their
// scripts when a font's coverage is tested.
constexpr char32_t kHangul = 0xAC00, kKana = 0x3042, kHan = 0x4E2D;

// Covers the main ideograph block, extension A, the compatibility ideographs and plane 2. FaceFor
// uses it to choose the order in which faces are tried.
bool IsHan(char32_t c) {
  return (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0x3400 && c <= 0x4DBF) || (c >= 0xF900 && c <= 0xFAFF) ||
         (c >= 0x20000 && c <= 0x2FFFF);
}
// Besides hiragana and katakana this takes in the phonetic extensions and the halfwidth forms.
// Fullwidth Latin such as U+FF21 falls outside and is tried in the primary face first.
bool IsKana(char32_t c) { return (c >= 0x3040 && c <= 0x30FF) || (c >= 0x31F0 && c <= 0x31FF) || (c >= 0xFF66 && c <= 0xFF9F); }

struct Query {
  const char* family = nullptr;  // nullptr: any family
  const char* lang = nullptr;
  bool bold = false;
  std::vector<char32_t> covers;
};

// Asks fontconfig for the best match and accepts it only when it really has the family (if one
// was named), covers every character asked for and is a scalable font.
std::optional<FontFile> Match(const Query& q) {
  FcPattern* pat = FcPatternCreate();
  if (q.family) FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(q.family));
  if (q.lang) FcPatternAddString(pat, FC_LANG, reinterpret_cast<const FcChar8*>(q.lang));
  FcPatternAddInteger(pat, FC_WEIGHT, q.bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pat, FC_SLANT, FC_SLANT_ROMAN);
  FcPatternAddBool(pat, FC_SCALABLE, FcTrue);
  // FcFontMatch expects both substitutions to have run: the first applies the user's configuration
  // rules, the second fills in what is still unset. They may add families to the pattern, so the
  // check below compares with q.family, not with the pattern.
  FcConfigSubstitute(nullptr, pat, FcMatchPattern);
  FcDefaultSubstitute(pat);
  FcResult result;
  // The match is the nearest font, not an exact one: asking for a family that is not installed
  // still brings back some other font. Hence the checks that follow.
  FcPattern* m = FcFontMatch(nullptr, pat, &result);
  FcPatternDestroy(pat);
  if (!m) return std::nullopt;

  std::optional<FontFile> out;
  bool ok = true;
  if (q.family) {
    ok = false;
    FcChar8* fam = nullptr;
    // A font can carry several family names, often one per language, so one equal name at any
    // position is enough.
    for (int i = 0; FcPatternGetString(m, FC_FAMILY, i, &fam) == FcResultMatch; ++i)
      if (strcasecmp(reinterpret_cast<const char*>(fam), q.family) == 0) ok = true;
  }
  FcCharSet* cs = nullptr;
  if (ok && FcPatternGetCharSet(m, FC_CHARSET, 0, &cs) == FcResultMatch) {
    for (char32_t c : q.covers) ok = ok && FcCharSetHasChar(cs, c);
  } else {
    ok = false;
  }
  FcBool scalable = FcFalse;
  // A font is turned down here when it says outright that it is not scalable; a pattern without
  // the property passes.
  if (FcPatternGetBool(m, FC_SCALABLE, 0, &scalable) == FcResultMatch && !scalable) ok = false;
  int weight = FC_WEIGHT_REGULAR;
  FcPatternGetInteger(m, FC_WEIGHT, 0, &weight);
  FcChar8* file = nullptr;
  int index = 0;
  if (ok && FcPatternGetString(m, FC_FILE, 0, &file) == FcResultMatch) {
    FcPatternGetInteger(m, FC_INDEX, 0, &index);
    // The path is copied into the FontFile now because `file` points into `m`, which is destroyed
    // next. A bold request answered by a medium weight, which is below demibold, is marked
    // fakeBold.
    out = FontFile{reinterpret_cast<const char*>(file), index, q.bold && weight < FC_WEIGHT_DEMIBOLD};
  }
  FcPatternDestroy(m);
  return out;
}

// The first family of `families` that is installed and covers `covers`, else any font for `lang`.
std::optional<std::pair<FontFile, FontFile>> Find(std::initializer_list<const char*> families, const char* lang,
                                                   std::vector<char32_t> covers) {
  // Pairs a regular file with its bold. A bold match that is missing or too light is replaced by
  // the regular file itself, so that synthetic bold thickens the same design and not some other
  // near match.
  auto withBold = [&](const FontFile& regular, const char* family) {
    Query b{family, family ? nullptr : lang, true, covers};
    std::optional<FontFile> bold = Match(b);
    if (!bold || bold->fakeBold) {
      bold = regular;
      bold->fakeBold = true;
    }
    return std::make_pair(regular, *bold);
  };
  for (const char* family : families)
    if (auto f = Match({family, nullptr, false, covers})) return withBold(*f, family);
  if (auto f = Match({nullptr, lang, false, covers})) return withBold(*f, nullptr);
  return std::nullopt;
}

// The files Debian's fonts-nanum and fonts-noto-cjk install, with the family each face must
// have; a collection's face is found by that name.
struct KnownFace {
  const char* family;
  const char* regular;
  const char* bold;
};
// Indexed by kPrimary, kJapanese and kChinese. The last two rows name the same collection files
// and differ by family alone, which is why OpenKnown has to search by name.
constexpr KnownFace kKnown[3] = {
    {"NanumGothic", "/usr/share/fonts/truetype/nanum/NanumGothic.ttf", "/usr/share/fonts/truetype/nanum/NanumGothicBold.ttf"},
    {"Noto Sans CJK JP", "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",
     "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc"},
    {"Noto Sans CJK SC", "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",
     "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc"},
};
const char* const kFaceNames[3] = {"primary", "japanese", "chinese"};
// What a font must contain to serve as each face. The Japanese face needs kana as well as Han, so
// a font with Han characters alone is refused there.
const std::vector<char32_t> kCovers[3] = {{kHangul, U'A', U'a'}, {kKana, kHan}, {kHan}};

bool Readable(const char* path) {
  std::FILE* f = std::fopen(path, "rb");
  const bool ok = f != nullptr;
  if (ok) std::fclose(f);
  return ok;
}

// The weight must agree both ways: a style name containing "bold" fails a regular request, and one
// without it fails a bold request.
bool IsFace(TTF_Font* f, const char* family, const std::vector<char32_t>& covers, bool bold) {
  const char* fam = TTF_FontFaceFamilyName(f);
  const char* style = TTF_FontFaceStyleName(f);
  bool ok = fam && strcasecmp(fam, family) == 0 && bold == (style && strcasestr(style, "bold") != nullptr);
  for (char32_t c : covers) ok = ok && TTF_GlyphIsProvided32(f, c);
  return ok;
}

// The face of `path` whose family is `family` and that covers `covers`, opened at `pixels`
// (the caller owns it); nullptr when the file is missing or holds no such face.
TTF_Font* OpenKnown(const char* path, const char* family, const std::vector<char32_t>& covers, bool bold, int pixels,
                    int& index) {
  if (!Readable(path)) return nullptr;
  // The real number of faces is known only once one has been opened, so the loop starts with 1 and
  // corrects the count from the first font. 32 bounds the search, and `index` is written only on
  // success.
  long faces = 1;
  for (long i = 0; i < faces && i < 32; ++i) {
    TTF_Font* f = TTF_OpenFontIndex(path, pixels, i);
    if (!f) return nullptr;
    faces = TTF_FontFaces(f);
    if (IsFace(f, family, covers, bold)) {
      index = static_cast<int>(i);
      return f;
    }
    TTF_CloseFont(f);
  }
  return nullptr;
}

}  // namespace

FontLibrary::FontLibrary() {
  for (int i = 0; i < 3; ++i) faces_[i].name = kFaceNames[i];
  if (TTF_Init() != 0) {
    engine::Log::Errorf("SDL_ttf could not start: ", TTF_GetError(), "; text is not drawn");
    // With every face marked Missing, Resolve returns false at once and later calls never reach
    // SDL_ttf.
    for (Face& f : faces_) f.state = Face::State::Missing;
    return;
  }
  ttfReady_ = true;
  if (!Resolve(kPrimary)) engine::Log::Error("no usable font found; text is not drawn");
}

namespace {
std::future<std::unique_ptr<FontLibrary>>& Prepared() {
  static std::future<std::unique_ptr<FontLibrary>> prepared;
  return prepared;
}
}  // namespace

void FontLibrary::PrepareAhead() {
  // The future is valid from the start of the work until it is taken, so a second call in that
  // time does nothing.
  if (Prepared().valid()) return;
  try {
    // Should nobody take the library, the destructor of this future waits for the thread when the
    // program ends.
    Prepared() = std::async(std::launch::async, [] {
      auto fonts = std::make_unique<FontLibrary>();
      for (bool bold : {false, true})
        if (TTF_Font* f = fonts->Get(kPrimary, bold, 16)) {
          int w = 0, h = 0;
          TTF_SizeUTF8(f, "Aa가", &w, &h);
        }
      return fonts;
    });
  } catch (const std::system_error&) {
    // No thread to be had: the renderer makes its library when it starts.
  }
}

std::unique_ptr<FontLibrary> FontLibrary::TakePrepared() {
  if (!Prepared().valid()) return nullptr;
  // get() leaves the future invalid, so the next call returns nullptr. It also rethrows an
  // exception thrown while the library was being built.
  return Prepared().get();
}

FontLibrary::~FontLibrary() {
  // Fonts are closed before TTF_Quit because they depend on the FreeType library it shuts down.
  for (Face& face : faces_)
    for (TTF_Font* f : face.fonts)
      if (f) TTF_CloseFont(f);
  if (fontconfigReady_) FcFini();
  if (ttfReady_) TTF_Quit();
}

bool FontLibrary::FindFiles(int index) {
  Face& face = faces_[index];
  const KnownFace& known = kKnown[index];
  const std::vector<char32_t>& covers = kCovers[index];
  int at = 0;
  if (TTF_Font* f = OpenKnown(known.regular, known.family, covers, false, 16, at)) {
    face.fonts[0] = f;
    face.pixels[0] = 16;
    // Set here because Open returns early for a font that is already open and would not apply the
    // hinting.
    TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
    face.regular = FontFile{known.regular, at, false};
    // The bold file is checked when bold text first needs it (see Open).
    face.bold = Readable(known.bold) ? FontFile{known.bold, at, false} : FontFile{known.regular, at, true};
    // Tells Open that the bold file has been seen on disk but its contents not looked at. Until
    // then face.bold.index is just the regular face's index.
    face.knownBold = !face.bold.fakeBold;
    if (index == kPrimary) hasHangul_ = true;
    return true;
  }
  // Not where Debian puts it: ask fontconfig (which reads its caches, or scans the font folders).
  if (!fontconfigReady_ && !fontconfigFailed_) {
    fontconfigReady_ = FcInit() != FcFalse;
    // Remembering the failure keeps the other faces from trying, and logging, again.
    fontconfigFailed_ = !fontconfigReady_;
    if (fontconfigFailed_) engine::Log::Error("fontconfig could not start; only the fonts Debian installs are found");
  }
  if (!fontconfigReady_) return false;
  std::optional<std::pair<FontFile, FontFile>> found;
  if (index == kPrimary) {
    found = Find({"NanumGothic", "NanumBarunGothic", "Noto Sans CJK KR"}, "ko", covers);
    hasHangul_ = found.has_value();
    if (!found) {
      engine::Log::Warning("no font with Hangul found: install the Debian package fonts-nanum");
      // Latin alone is enough for this second search: the primary face becomes usable while
      // hasHangul_ stays false.
      found = Find({"DejaVu Sans", "Liberation Sans"}, "en", {U'A', U'a'});
    }
  } else if (index == kJapanese) {
    found = Find({"Noto Sans CJK JP"}, "ja", covers);
  } else {
    found = Find({"Noto Sans CJK SC"}, "zh-cn", covers);
  }
  if (!found) return false;
  face.regular = found->first;
  face.bold = found->second;
  return true;
}

bool FontLibrary::Resolve(int index) {
  if (index < 0 || index > 2) return false;
  Face& face = faces_[index];
  if (face.state != Face::State::Unresolved) return face.state == Face::State::Ready;
  // Marked Missing before the attempt, so each failing return below leaves the face settled and
  // the search is not repeated.
  face.state = Face::State::Missing;
  if (!ttfReady_ || !FindFiles(index)) {
    // 3 - index is the other CJK face (1 gives 2, 2 gives 1). The hint is logged when both are
    // missing, not when one can still stand in.
    if (index != kPrimary && faces_[3 - index].state == Face::State::Missing)
      engine::Log::Info("no CJK font found: install fonts-noto-cjk for Japanese and Chinese text");
    return false;
  }
  // FindFiles leaves an open font for a known file but just paths after a fontconfig search.
  // Opening it here upholds the rule that a Ready face has fonts[0], which Provides relies on.
  if (!face.fonts[0] && !Open(face, false, 16)) return false;
  face.state = Face::State::Ready;
  if (index != kPrimary) engine::Log::Infof("fonts: ", face.name, ": ", face.regular.path, "#", face.regular.index);
  return true;
}

TTF_Font* FontLibrary::Open(Face& face, bool bold, int pixels) {
  // References into the face, so assigning to them below stores the font and its size for the next
  // call. Regular and bold have separate slots even when they use the same file, since a style set
  // on one must not reach the other.
  TTF_Font*& font = face.fonts[bold ? 1 : 0];
  int& size = face.pixels[bold ? 1 : 0];
  if (font) {
    if (size != pixels) {
      if (TTF_SetFontSize(font, pixels) != 0) {
        engine::Log::Warningf("font ", face.name, " could not be sized to ", pixels, " px: ", TTF_GetError());
        return nullptr;
      }
      size = pixels;
    }
    return font;
  }
  if (bold && face.knownBold) {
    // A known bold file counts only when it holds the bold face of the same family.
    face.knownBold = false;
    // The position in faces_ is worked out from the address, so `face` must be an element of that
    // array and not a copy.
    const int index = static_cast<int>(&face - faces_);
    int at = 0;
    font = OpenKnown(face.bold.path.c_str(), kKnown[index].family, kCovers[index], true, pixels, at);
    // If the bold face is not in the file, the entry becomes the regular file with synthetic bold,
    // and the general opening code below loads that.
    if (font) face.bold.index = at;
    else face.bold = FontFile{face.regular.path, face.regular.index, true};
  }
  const FontFile& file = bold ? face.bold : face.regular;
  if (!font) font = TTF_OpenFontIndex(file.path.c_str(), pixels, file.index);
  if (!font) {
    engine::Log::Warningf("font ", file.path, " could not be opened: ", TTF_GetError());
    return nullptr;
  }
  size = pixels;
  TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
  if (file.fakeBold) TTF_SetFontStyle(font, TTF_STYLE_BOLD);
  return font;
}

std::string FontLibrary::Describe() const {
  std::string s;
  for (const auto& f : faces_)
    if (f.state == Face::State::Ready)
      s += std::string(f.name) + ": " + f.regular.path + "#" + std::to_string(f.regular.index) + " bold " + f.bold.path +
           (f.bold.fakeBold ? " (synthetic)" : "") + "; ";
  return s;
}

int FontLibrary::OpenFontCount() const {
  int n = 0;
  for (const auto& face : faces_)
    for (TTF_Font* f : face.fonts) n += f ? 1 : 0;
  return n;
}

// Resolving may search for and open the face. fonts[0] needs no null check after that; the regular
// font answers for the bold one too.
bool FontLibrary::Provides(int face, char32_t cp) {
  if (!Resolve(face)) return false;
  return TTF_GlyphIsProvided32(faces_[face].fonts[0], cp) != 0;
}

// Han and kana try the CJK faces before the primary; other characters start with the primary.
// U+4E2D with `japanese` false tries Chinese, Japanese, primary, while 'A' normally stops at the
// primary and opens no fallback. If no face has the character, the primary is returned.
int FontLibrary::FaceFor(char32_t cp, bool japanese) {
  auto& memo = choice_[japanese ? 1 : 0];
  // Remembered answers stay right because a settled face does not change state again. `japanese`
  // has its own map, as the same character can get a different face.
  if (auto it = memo.find(cp); it != memo.end()) return it->second;
  static constexpr int kHanJapanese[3] = {kJapanese, kChinese, kPrimary}, kHanChinese[3] = {kChinese, kJapanese, kPrimary},
                       kOther[3] = {kPrimary, kChinese, kJapanese};
  const int* order = IsHan(cp) ? (japanese ? kHanJapanese : kHanChinese) : IsKana(cp) ? kHanJapanese : kOther;
  int chosen = kPrimary;
  for (int i = 0; i < 3; ++i)
    if (const int f = order[i]; Provides(f, cp)) {
      chosen = f;
      break;
    }
  // Bounds the memory used; beyond 20000 entries a new character is still answered, but looked up
  // each time.
  if (memo.size() < 20000) memo[cp] = chosen;
  return chosen;
}

TTF_Font* FontLibrary::Get(int face, bool bold, int pixels) {
  if (!Resolve(face)) return nullptr;
  return Open(faces_[face], bold, std::clamp(pixels, 1, 1000));
}

}  // namespace platform::sdl
