#include "platform/sdl/sdl_fonts.h"

#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <optional>
#include <strings.h>

#include "engine/log.h"

namespace platform::sdl {
namespace {

constexpr char32_t kHangul = 0xAC00, kKana = 0x3042, kHan = 0x4E2D;
constexpr size_t kMaxOpenFonts = 48;

bool IsHan(char32_t c) {
  return (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0x3400 && c <= 0x4DBF) || (c >= 0xF900 && c <= 0xFAFF) ||
         (c >= 0x20000 && c <= 0x2FFFF);
}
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
  FcConfigSubstitute(nullptr, pat, FcMatchPattern);
  FcDefaultSubstitute(pat);
  FcResult result;
  FcPattern* m = FcFontMatch(nullptr, pat, &result);
  FcPatternDestroy(pat);
  if (!m) return std::nullopt;

  std::optional<FontFile> out;
  bool ok = true;
  if (q.family) {
    ok = false;
    FcChar8* fam = nullptr;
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
  if (FcPatternGetBool(m, FC_SCALABLE, 0, &scalable) == FcResultMatch && !scalable) ok = false;
  int weight = FC_WEIGHT_REGULAR;
  FcPatternGetInteger(m, FC_WEIGHT, 0, &weight);
  FcChar8* file = nullptr;
  int index = 0;
  if (ok && FcPatternGetString(m, FC_FILE, 0, &file) == FcResultMatch) {
    FcPatternGetInteger(m, FC_INDEX, 0, &index);
    out = FontFile{reinterpret_cast<const char*>(file), index, q.bold && weight < FC_WEIGHT_DEMIBOLD};
  }
  FcPatternDestroy(m);
  return out;
}

// The first family of `families` that is installed and covers `covers`, else any font for `lang`.
std::optional<std::pair<FontFile, FontFile>> Find(std::initializer_list<const char*> families, const char* lang,
                                                   std::vector<char32_t> covers) {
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

}  // namespace

FontLibrary::FontLibrary() {
  if (TTF_Init() != 0) {
    engine::Log::Errorf("SDL_ttf could not start: ", TTF_GetError(), "; text is not drawn");
    return;
  }
  ttfReady_ = true;
  if (!FcInit()) {
    engine::Log::Error("fontconfig could not start; text is not drawn");
    return;
  }
  if (auto f = Find({"NanumGothic", "NanumBarunGothic", "Noto Sans CJK KR"}, "ko", {kHangul, U'A', U'a'})) {
    AddFace("primary", f->first, f->second);
    hasHangul_ = true;
  } else {
    engine::Log::Warning("no font with Hangul found: install the Debian package fonts-nanum");
    if (auto g = Find({"DejaVu Sans", "Liberation Sans"}, "en", {U'A', U'a'})) AddFace("primary", g->first, g->second);
  }
  if (auto f = Find({"Noto Sans CJK JP"}, "ja", {kKana, kHan})) {
    japanese_ = static_cast<int>(faces_.size());
    AddFace("japanese", f->first, f->second);
  }
  if (auto f = Find({"Noto Sans CJK SC"}, "zh-cn", {kHan})) {
    chinese_ = static_cast<int>(faces_.size());
    AddFace("chinese", f->first, f->second);
  }
  if (japanese_ < 0 && chinese_ < 0) engine::Log::Info("no CJK font found: install fonts-noto-cjk for Japanese and Chinese text");
  if (faces_.empty()) engine::Log::Error("no usable font found through fontconfig; text is not drawn");
}

FontLibrary::~FontLibrary() {
  for (auto& [key, entry] : open_) TTF_CloseFont(entry.font);
  for (auto& face : faces_)
    if (face.probe) TTF_CloseFont(face.probe);
  if (ttfReady_) TTF_Quit();
}

void FontLibrary::AddFace(const std::string& name, const FontFile& regular, const FontFile& bold) {
  TTF_Font* probe = TTF_OpenFontIndex(regular.path.c_str(), 16, regular.index);
  if (!probe) {
    engine::Log::Warningf("font ", regular.path, " could not be opened: ", TTF_GetError());
    return;
  }
  faces_.push_back({name, regular, bold, probe});
}

std::string FontLibrary::Describe() const {
  std::string s;
  for (const auto& f : faces_)
    s += f.name + ": " + f.regular.path + "#" + std::to_string(f.regular.index) + " bold " + f.bold.path +
         (f.bold.fakeBold ? " (synthetic)" : "") + "; ";
  return s;
}

bool FontLibrary::Provides(int face, char32_t cp) {
  if (face < 0 || face >= static_cast<int>(faces_.size())) return false;
  return TTF_GlyphIsProvided32(faces_[face].probe, cp) != 0;
}

int FontLibrary::FaceFor(char32_t cp, bool japanese) {
  auto& memo = choice_[japanese ? 1 : 0];
  if (auto it = memo.find(cp); it != memo.end()) return it->second;
  std::vector<int> order;
  if (IsHan(cp)) order = japanese ? std::vector{japanese_, chinese_, 0} : std::vector{chinese_, japanese_, 0};
  else if (IsKana(cp)) order = {japanese_, chinese_, 0};
  else order = {0, chinese_, japanese_};
  int chosen = 0;
  for (int f : order)
    if (Provides(f, cp)) {
      chosen = f;
      break;
    }
  if (memo.size() < 20000) memo[cp] = chosen;
  return chosen;
}

TTF_Font* FontLibrary::Get(int face, bool bold, int pixels) {
  if (face < 0 || face >= static_cast<int>(faces_.size())) return nullptr;
  pixels = std::clamp(pixels, 1, 1000);
  auto key = std::make_tuple(face, bold, pixels);
  if (auto it = open_.find(key); it != open_.end()) {
    it->second.lastUse = ++useCounter_;
    return it->second.font;
  }
  if (open_.size() >= kMaxOpenFonts) {  // close the least recently used
    auto oldest = open_.begin();
    for (auto it = open_.begin(); it != open_.end(); ++it)
      if (it->second.lastUse < oldest->second.lastUse) oldest = it;
    TTF_CloseFont(oldest->second.font);
    open_.erase(oldest);
  }
  const FontFile& file = bold ? faces_[face].bold : faces_[face].regular;
  TTF_Font* font = TTF_OpenFontIndex(file.path.c_str(), pixels, file.index);
  if (!font) {
    engine::Log::Warningf("font ", file.path, " could not be opened at ", pixels, " px: ", TTF_GetError());
    return nullptr;
  }
  TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
  if (file.fakeBold) TTF_SetFontStyle(font, TTF_STYLE_BOLD);
  open_[key] = {font, ++useCounter_};
  return font;
}

}  // namespace platform::sdl
