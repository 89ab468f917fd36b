#include "app/options.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {
bool ToNumber(const char* s, long long& out) {
  char* end = nullptr;
  out = std::strtoll(s, &end, 10);
  return end && *end == '\0' && end != s;
}
}  // namespace

const char* UsageText() {
  return "usage: molbane [options]\n"
         "  --headless             run without a window\n"
         "  --frames N             run N frames, then exit\n"
         "  --autoplay [ROUNDS]    the game plays itself (default 3 rounds)\n"
         "  --lang ko|en|ja|zh|es  device language\n"
         "  --data-dir DIR         where progress is stored\n"
         "  --memory-store         keep progress in memory only\n"
         "  --measure              play a round headless and print start-up, frame and memory figures\n"
         "  --window WxH           window size (default 540x960)\n"
         "  --screenshot FILE.png  render the last frame to a PNG (no display needed)\n"
         "  --scene-shot NAME      open this screen before the shot: lobby, play, options, apple,\n"
         "                         message, success, fail (in place after about 170 frames)\n"
         "  --dump FILE            write the last frame's draw list as text\n"
         "  --seed N               seed the random generator with a 32-bit number (a replay;\n"
         "                         otherwise every launch seeds it from the system)\n"
         "  --check-sheets         check the shipped data sheets and exit\n"
         "  --write-sounds DIR     write every sound as a WAV file and exit\n"
         "  --game-test --ad-test --frame-test --test-language CODE   test switches\n";
}

bool ParseOptions(int argc, char** argv, AppOptions& o, std::string& error) {
  for (int i = 1; i < argc; ++i) {
    const char* a = argv[i];
    auto next = [&](const char* what) -> const char* {
      if (i + 1 >= argc) {
        error = std::string(a) + " needs " + what;
        return nullptr;
      }
      return argv[++i];
    };
    long long n = 0;
    if (!std::strcmp(a, "--headless")) {
      o.headless = true;
    } else if (!std::strcmp(a, "--frames")) {
      const char* v = next("a number");
      if (!v || !ToNumber(v, n) || n < 0) return error = "--frames needs a number >= 0", false;
      o.frames = n;
    } else if (!std::strcmp(a, "--autoplay")) {
      o.autoplayRounds = 3;
      if (i + 1 < argc && ToNumber(argv[i + 1], n)) {
        o.autoplayRounds = static_cast<int>(n);
        ++i;
      }
    } else if (!std::strcmp(a, "--lang")) {
      const char* v = next("a language code");
      if (!v) return false;
      if (std::strcmp(v, "ko") && std::strcmp(v, "en") && std::strcmp(v, "ja") && std::strcmp(v, "zh") && std::strcmp(v, "es"))
        return error = std::string("--lang takes ko, en, ja, zh or es, not ") + v, false;
      o.lang = v;
    } else if (!std::strcmp(a, "--data-dir")) {
      const char* v = next("a folder");
      if (!v) return false;
      o.dataDir = v;
    } else if (!std::strcmp(a, "--memory-store")) {
      o.memoryStore = true;
    } else if (!std::strcmp(a, "--measure")) {
      o.measure = true;
    } else if (!std::strcmp(a, "--window")) {
      const char* v = next("WxH");
      int w = 0, h = 0;
      if (!v || std::sscanf(v, "%dx%d", &w, &h) != 2 || w < 64 || h < 64)
        return error = "--window needs WxH, e.g. 540x960", false;
      o.windowWidth = w;
      o.windowHeight = h;
    } else if (!std::strcmp(a, "--screenshot")) {
      const char* v = next("a file name");
      if (!v) return false;
      o.screenshot = v;
    } else if (!std::strcmp(a, "--scene-shot")) {
      const char* v = next("a screen name");
      if (!v) return false;
      o.sceneShot = v;
    } else if (!std::strcmp(a, "--dump")) {
      const char* v = next("a file name");
      if (!v) return false;
      o.dumpDrawList = v;
    } else if (!std::strcmp(a, "--seed")) {
      const char* v = next("a number");
      // Any 32-bit value, signed or unsigned: 4294967295 and -1 are the same seed.
      if (!v || !ToNumber(v, n) || n < INT32_MIN || n > static_cast<long long>(UINT32_MAX))
        return error = "--seed needs a 32-bit number", false;
      o.seed = static_cast<int32_t>(static_cast<uint32_t>(n));
    } else if (!std::strcmp(a, "--check-sheets")) {
      o.checkSheets = true;
    } else if (!std::strcmp(a, "--write-sounds")) {
      const char* v = next("a folder");
      if (!v) return false;
      o.writeSounds = v;
    } else if (!std::strcmp(a, "--game-test")) {
      o.gameTest = true;
    } else if (!std::strcmp(a, "--ad-test")) {
      o.adTest = true;
    } else if (!std::strcmp(a, "--frame-test")) {
      o.frameTest = true;
    } else if (!std::strcmp(a, "--test-language")) {
      const char* v = next("a language code");
      if (!v) return false;
      o.testLanguage = v;
    } else if (!std::strcmp(a, "--help") || !std::strcmp(a, "-h")) {
      error = "";
      return false;
    } else {
      error = std::string("unknown option ") + a;
      return false;
    }
  }
  return true;
}
