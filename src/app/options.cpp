/*
 * Reads the argument list in a single pass from left to right, with one branch per switch, and
 * writes straight into the caller's AppOptions. Values are fetched through two small lambdas that
 * move the loop index on, then checked by the helpers above before they are stored. The first bad
 * argument ends the pass with a message, while a request for help ends it with an empty one. A
 * rule that ties two switches together is checked after the loop, when both have been seen.
 */
#include "app/options.h"

#include <charconv>
#include <cstdint>
#include <cstring>
#include <system_error>

namespace {

// A whole argument as a decimal number: an optional minus sign and digits, nothing around
// them, and within the range of the type (strtoll would quietly clamp 99999999999999999999).
bool ToNumber(const char* s, long long& out) {
  const char* end = s + std::strlen(s);
  auto [stop, ec] = std::from_chars(s, end, out);
  // All three tests are needed: "12abc" parses as 12 but stops before the end, an overflowing
  // number sets ec, and an empty string has no digits to read.
  return ec == std::errc() && stop == end && stop != s;
}

// "WxH" exactly: two decimal numbers joined by a lower-case x, nothing before or after.
bool ToSize(const char* s, long long& w, long long& h) {
  // Splits at the first x. A second one, as in "540x960x2", stays in the height part and makes it
  // stop early, so the whole text is refused.
  const char* x = std::strchr(s, 'x');
  if (!x) return false;
  const char* end = s + std::strlen(s);
  auto [wStop, wEc] = std::from_chars(s, x, w);
  auto [hStop, hEc] = std::from_chars(x + 1, end, h);
  // An empty side fails too: "x960" leaves no digits for the width. Negative sides do pass here,
  // and the caller's range check has to refuse them.
  return wEc == std::errc() && wStop == x && hEc == std::errc() && hStop == end;
}

// Exact, case-sensitive match, so "EN" is refused. Both --lang and --test-language use it, and
// each spells out the same codes in its own message.
bool IsLanguageCode(const char* v) {
  for (const char* code : {"ko", "en", "ja", "zh", "es"})
    if (!std::strcmp(v, code)) return true;
  return false;
}

// The window's sides, in pixels: below 64 nothing can be read, and above 8192 the frame is
// larger than any display and only costs memory (a headless frame is width x height x 4 bytes).
constexpr long long kMinWindowSide = 64, kMaxWindowSide = 8192;

}  // namespace

// One string literal with static storage, so the caller must not free it. The limits and defaults
// in it are typed by hand: a change to kMinWindowSide, kMaxWindowSide, the default window size or
// the default round count must be repeated here.
const char* UsageText() {
  return "Usage: molbane [options]\n"
         "  --headless             run without a window\n"
         "  --frames N             run N frames, then exit\n"
         "  --autoplay [ROUNDS]    the game plays itself, ROUNDS >= 1 rounds (default 3)\n"
         "  --autoplay-maze        the game walks a maze run to its exit itself, then quits\n"
         "  --autoplay-stage N     the game opens the stage select, plays stage N itself, then quits\n"
         "  --match                with --autoplay: play one match against another player, then quit\n"
         "  --my-words             with --autoplay: play rounds of your own words (the lobby's\n"
         "                         my-words button; see --import-words)\n"
         "  --broker HOST[:PORT]   the match service (default: the settings' match.host, match.port)\n"
         "  --lang ko|en|ja|zh|es  device language\n"
         "  --data-dir DIR         where progress is stored (default: $XDG_DATA_HOME/molbane)\n"
         "  --assets DIR           the game's assets folder (default: ../share/molbane beside the\n"
         "                         program, else the install prefix's; a build uses its source tree's)\n"
         "  --memory-store         keep progress in memory only\n"
         "  --measure              play a round headless and print start-up, frame and memory figures\n"
         "  --window WxH           window size, 64 to 8192 a side (default 540x960)\n"
         "  --screenshot FILE.png  render the last frame to a PNG (no display needed)\n"
         "  --scene-shot NAME      open this screen before the shot: lobby, play, options, apple,\n"
         "                         message, success, fail, title, init, lobby-options, help,\n"
         "                         notice, credits, quit, words, review, finder, roundwords,\n"
         "                         maze, ranking, ready, chat, matchplay, stages,\n"
         "                         play100, mistakes, mistakeswon, reviewmissed\n"
         "                         (in place after about 170 frames)\n"
         "  --dump FILE            write the last frame's draw list as text (no display needed)\n"
         "  --level N              a scene shot at word level N (the lobby's word, the round's)\n"
         "  --seed N               seed the random generator with a 32-bit number (a replay;\n"
         "                         otherwise every launch seeds it from the system)\n"
         "  --check-sheets         check the shipped data sheets and exit\n"
         "  --write-sounds DIR     write every sound as a WAV file and exit\n"
         "  --import-words FILE    read a word file (word, tab, meaning a line) into the store and exit\n"
         "                         (with --autoplay: then play)\n"
         "  --game-test --ad-test --frame-test   test switches\n"
         "  --test-language ko|en|ja|zh|es|other   test switch: play as if the device had this language\n"
         "  --version              print the version and the assets folder in use, then exit\n"
         "  -h, --help             print this help, then exit\n";
}

// False has two meanings, and the caller tells them apart by `error`: empty for help, a message
// for a refusal. Fields set before the failure keep their values, so a caller that carries on
// after a refusal should start from a fresh AppOptions. When a switch is repeated, the later value
// replaces the earlier one.
bool ParseOptions(int argc, char** argv, AppOptions& o, std::string& error) {
  for (int i = 1; i < argc; ++i) {
    const char* a = argv[i];
    // The switch's value; a refusal names the switch and what it takes.
    auto next = [&](const char* what) -> const char* {
      if (i + 1 >= argc) {
        error = std::string(a) + " needs " + what;
        return nullptr;
      }
      // Moves i onto the value, so the loop's own ++i goes on to the argument after it.
      return argv[++i];
    };
    // A file or folder: an empty one would quietly mean "not given" (or the default store).
    auto nextPath = [&](const char* what) -> const char* {
      const char* v = next(what);
      // A null v means next() has already written the message, so it is passed on untouched.
      if (v && !*v) {
        error = std::string(a) + " needs " + what + ", not an empty name";
        return nullptr;
      }
      return v;
    };
    // Scratch for the numeric switches. It is wider than the int fields, so a value is
    // range-checked before it is narrowed.
    long long n = 0;
    if (!std::strcmp(a, "--headless")) {
      o.headless = true;
    } else if (!std::strcmp(a, "--frames")) {
      const char* v = next("a number");
      // The comma expression sets the message and then returns false; here it also replaces the
      // one next() wrote for a missing value. 0 is accepted and differs from the default -1, which
      // stands for not given.
      if (!v || !ToNumber(v, n) || n < 0) return error = "--frames needs a number >= 0", false;
      o.frames = n;
    } else if (!std::strcmp(a, "--match")) {
      o.match = true;
    } else if (!std::strcmp(a, "--my-words")) {
      o.myWords = true;
    } else if (!std::strcmp(a, "--broker")) {
      const char* v = next("HOST[:PORT]");
      if (!v) return false;
      const std::string given = v;
      // "host:1883" splits at the last colon into "host" and 1883. With no colon, substr(0, npos)
      // takes the whole text and brokerPort is left alone, normally at 0 for the setting's port.
      const size_t colon = given.rfind(':');
      o.brokerHost = given.substr(0, colon);
      if (colon != std::string::npos) {
        // "host:" is refused here, since nothing after the colon is not a number.
        if (!ToNumber(given.c_str() + colon + 1, n) || n < 1 || n > 65535)
          return error = "--broker takes HOST or HOST:PORT with a port from 1 to 65535, not " + given, false;
        o.brokerPort = static_cast<int>(n);
      }
      // Catches an empty argument as well as one like ":1883", whose port is fine but whose host
      // part is empty.
      if (o.brokerHost.empty()) return error = "--broker needs a host name", false;
    } else if (!std::strcmp(a, "--autoplay-maze")) {
      o.autoplayMaze = true;
    } else if (!std::strcmp(a, "--autoplay-stage")) {
      const char* v = next("a stage number");
      if (!v) return false;
      // 0 is refused because autoplayStage uses it for not asked. The upper bound keeps the cast
      // exact: 4294967297 would otherwise wrap to 1.
      if (!ToNumber(v, n) || n < 1 || n > INT32_MAX) return error = std::string("--autoplay-stage takes a stage number >= 1, not ") + v, false;
      o.autoplayStage = static_cast<int>(n);
    } else if (!std::strcmp(a, "--autoplay")) {
      // The round count is optional: the next argument is it unless that is another switch.
      o.autoplayRounds = 3;
      // Just a leading "--" marks another switch, so "-2" is taken as the count and refused below
      // instead of being read as an option of its own.
      if (i + 1 < argc && std::strncmp(argv[i + 1], "--", 2) != 0) {
        const char* v = argv[++i];
        if (!ToNumber(v, n) || n < 1 || n > INT32_MAX)
          return error = std::string("--autoplay takes a number of rounds >= 1, not ") + v, false;
        o.autoplayRounds = static_cast<int>(n);
      }
    } else if (!std::strcmp(a, "--lang")) {
      const char* v = next("a language code");
      if (!v) return false;
      if (!IsLanguageCode(v)) return error = std::string("--lang takes ko, en, ja, zh or es, not ") + v, false;
      o.lang = v;
    } else if (!std::strcmp(a, "--data-dir")) {
      const char* v = nextPath("a folder");
      if (!v) return false;
      o.dataDir = v;
    } else if (!std::strcmp(a, "--assets")) {
      const char* v = nextPath("a folder");
      if (!v) return false;
      o.assets = v;
    } else if (!std::strcmp(a, "--version")) {
      // Sets a flag and goes on parsing, so a bad argument after --version is still refused.
      o.version = true;
    } else if (!std::strcmp(a, "--memory-store")) {
      o.memoryStore = true;
    } else if (!std::strcmp(a, "--measure")) {
      o.measure = true;
    } else if (!std::strcmp(a, "--window")) {
      const char* v = next("WxH");
      long long w = 0, h = 0;
      // ToSize runs before the comparisons, so they see parsed sides; the limits also make the
      // casts to int below exact.
      if (!v || !ToSize(v, w, h) || w < kMinWindowSide || h < kMinWindowSide || w > kMaxWindowSide ||
          h > kMaxWindowSide)
        return error = "--window needs WxH with sides from 64 to 8192, e.g. 540x960", false;
      o.windowWidth = static_cast<int>(w);
      o.windowHeight = static_cast<int>(h);
    } else if (!std::strcmp(a, "--screenshot")) {
      const char* v = nextPath("a file name");
      if (!v) return false;
      o.screenshot = v;
    } else if (!std::strcmp(a, "--scene-shot")) {
      const char* v = nextPath("a screen name");
      if (!v) return false;
      // Any non-empty name is accepted at this point; it is not compared with the list in the
      // usage text.
      o.sceneShot = v;
    } else if (!std::strcmp(a, "--dump")) {
      const char* v = nextPath("a file name");
      if (!v) return false;
      o.dumpDrawList = v;
    } else if (!std::strcmp(a, "--level")) {
      const char* v = next("a word level");
      // 0 is refused because the level field uses it for no level given.
      if (!v || !ToNumber(v, n) || n < 1 || n > 1000000) return error = "--level needs a word level from 1", false;
      o.level = static_cast<int>(n);
    } else if (!std::strcmp(a, "--seed")) {
      const char* v = next("a number");
      // Any 32-bit value, signed or unsigned: 4294967295 and -1 are the same seed.
      if (!v || !ToNumber(v, n) || n < INT32_MIN || n > static_cast<long long>(UINT32_MAX))
        return error = "--seed needs a 32-bit number", false;
      // Going through uint32_t wraps modulo 2^32, so 3000000000 is stored as -1294967296 and a
      // negative seed keeps its value.
      o.seed = static_cast<int32_t>(static_cast<uint32_t>(n));
    } else if (!std::strcmp(a, "--check-sheets")) {
      o.checkSheets = true;
    } else if (!std::strcmp(a, "--write-sounds")) {
      const char* v = nextPath("a folder");
      if (!v) return false;
      o.writeSounds = v;
    } else if (!std::strcmp(a, "--import-words")) {
      const char* v = nextPath("a word file");
      if (!v) return false;
      o.importWords = v;
    } else if (!std::strcmp(a, "--game-test")) {
      o.gameTest = true;
    } else if (!std::strcmp(a, "--ad-test")) {
      o.adTest = true;
    } else if (!std::strcmp(a, "--frame-test")) {
      o.frameTest = true;
    } else if (!std::strcmp(a, "--test-language")) {
      // "other" tries the game on a device language it does not know.
      const char* v = next("a language code");
      if (!v) return false;
      // strcmp gives non-zero for a difference, so this refuses whatever is neither a known code
      // nor "other".
      if (!IsLanguageCode(v) && std::strcmp(v, "other"))
        return error = std::string("--test-language takes ko, en, ja, zh, es or other, not ") + v, false;
      o.testLanguage = v;
    } else if (!std::strcmp(a, "--help") || !std::strcmp(a, "-h")) {
      // Stops at once: arguments after --help are not looked at, so a mistake there cannot hide
      // the help text.
      error = "";
      return false;
    } else {
      error = std::string("unknown option ") + a;
      return false;
    }
  }
  // Checked after the loop so that order doesn't matter: "--my-words --autoplay 2" is as good as
  // the reverse.
  if (o.myWords && o.autoplayRounds == 0) return error = "--my-words goes with --autoplay", false;
  return true;
}
