// Fonts for labels. fontconfig finds a primary font that covers Hangul and Latin and CJK
// fallbacks for kana and Chinese characters; SDL_ttf opens each face once per pixel size.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

typedef struct _TTF_Font TTF_Font;

namespace platform::sdl {

struct FontFile {
  std::string path;
  int index = 0;            // face inside a collection (.ttc)
  bool fakeBold = false;    // no bold file: the regular one drawn with a bold style
};

class FontLibrary {
 public:
  FontLibrary();            // initialises SDL_ttf and looks the fonts up (logs what it lacks)
  ~FontLibrary();
  FontLibrary(const FontLibrary&) = delete;
  FontLibrary& operator=(const FontLibrary&) = delete;

  bool HasAnyFont() const { return !faces_.empty(); }
  bool HasHangul() const { return hasHangul_; }
  // The face (index into the library) that should draw `cp`; 0 is the primary font.
  // Han characters go to the Japanese face when `japanese`, otherwise to the Chinese one.
  int FaceFor(char32_t cp, bool japanese);
  bool Provides(int face, char32_t cp);
  // The face at a pixel size (em size), opened on first use; nullptr when it cannot be opened.
  TTF_Font* Get(int face, bool bold, int pixels);
  std::string Describe() const;  // which files were chosen, for the log

 private:
  struct Face {
    std::string name;
    FontFile regular, bold;
    TTF_Font* probe = nullptr;  // small instance for coverage questions
  };
  struct Open {
    TTF_Font* font;
    uint64_t lastUse;
  };
  void AddFace(const std::string& name, const FontFile& regular, const FontFile& bold);

  std::vector<Face> faces_;
  int japanese_ = -1, chinese_ = -1;
  bool hasHangul_ = false;
  bool ttfReady_ = false;
  std::map<std::tuple<int, bool, int>, Open> open_;
  std::unordered_map<char32_t, int> choice_[2];
  uint64_t useCounter_ = 0;
};

}  // namespace platform::sdl
