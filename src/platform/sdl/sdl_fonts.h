// Fonts for labels: a primary font that covers Hangul and Latin, and CJK fallbacks for kana
// and Chinese characters. A face is looked for only when a label first needs it (a Korean or
// English game never opens the CJK fonts): the files Debian installs are tried first and
// checked by their family name and coverage, and fontconfig is asked only when they are not
// there. Each face and weight is one SDL_ttf font, resized to whatever pixel size is drawn.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

typedef struct _TTF_Font TTF_Font;

namespace platform::sdl {

struct FontFile {
  std::string path;
  int index = 0;            // face inside a collection (.ttc)
  bool fakeBold = false;    // no bold file: the regular one drawn with a bold style
};

class FontLibrary {
 public:
  static constexpr int kPrimary = 0, kJapanese = 1, kChinese = 2;

  FontLibrary();            // initialises SDL_ttf and finds the primary font (logs what it lacks)
  ~FontLibrary();

  // Starts making a library on another thread, its primary faces opened and warmed (FreeType's
  // hinter measures a face once, on its first Latin and first Hangul glyph: a few milliseconds
  // of a first frame), while the program loads. The first TakePrepared gets it, waiting for it
  // if need be; null when none was started. The library is the taker's alone from then on.
  static void PrepareAhead();
  static std::unique_ptr<FontLibrary> TakePrepared();
  FontLibrary(const FontLibrary&) = delete;
  FontLibrary& operator=(const FontLibrary&) = delete;

  bool HasAnyFont() const { return faces_[kPrimary].state == Face::State::Ready; }
  bool HasHangul() const { return hasHangul_; }
  // The face that should draw `cp`; kPrimary unless a fallback has the character and the
  // primary lacks it. Han characters go to the Japanese face when `japanese`, else to the
  // Chinese one. Asking may open a fallback face.
  int FaceFor(char32_t cp, bool japanese);
  bool Provides(int face, char32_t cp);
  // The face at a pixel size (em size); nullptr when it is missing or cannot be opened. One
  // font object serves every size of a face and weight: it holds the size last asked for.
  TTF_Font* Get(int face, bool bold, int pixels);
  std::string Describe() const;  // which files were chosen, for the log
  int OpenFontCount() const;     // SDL_ttf fonts open now (each face and weight counts once)
  bool UsedFontconfig() const { return fontconfigReady_; }

 private:
  struct Face {
    enum class State { Unresolved, Ready, Missing };
    const char* name = "";
    State state = State::Unresolved;
    FontFile regular, bold;
    TTF_Font* fonts[2] = {nullptr, nullptr};  // regular, bold
    int pixels[2] = {0, 0};                   // the size each is set to
    bool knownBold = false;                   // bold is a known file not yet checked
  };
  bool Resolve(int face);       // finds the face's files once; true when it is usable
  bool FindFiles(int face);     // known files first, then fontconfig
  TTF_Font* Open(Face& face, bool bold, int pixels);

  Face faces_[3];
  bool hasHangul_ = false;
  bool ttfReady_ = false;
  bool fontconfigReady_ = false, fontconfigFailed_ = false;
  std::unordered_map<char32_t, int> choice_[2];
};

}  // namespace platform::sdl
