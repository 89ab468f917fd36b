/*
 * Builds the short strings the screens show. The helpers keep no state and work only on their
 * arguments; Colored takes the value of its tag from HexRgb.
 */
#include "screens/screen_format.h"

#include <cmath>
#include <cstdio>

namespace Screens {

std::string FormatText(std::string format, std::initializer_list<std::string> args) {
  std::string out;
  out.reserve(format.size());
  for (size_t i = 0; i < format.size(); ++i) {
    if (format[i] == '{') {
      const size_t close = format.find('}', i);
      if (close != std::string::npos && close > i + 1) {
        const std::string digits = format.substr(i + 1, close - i - 1);
        // At most three digits get through, so stoi can neither throw nor overflow; other text in
        // braces is copied as it stands.
        if (digits.find_first_not_of("0123456789") == std::string::npos && digits.size() < 4) {
          const size_t n = static_cast<size_t>(std::stoi(digits));
          if (n < args.size()) {
            out += *(args.begin() + n);
            // Jumps to the closing brace. The scan runs over the format and not the output, so
            // braces inside an inserted argument are left alone.
            i = close;
            continue;
          }
        }
      }
    }
    out += format[i];
  }
  return out;
}

std::string HexRgb(const engine::Color& c) { return c.ToHexRgb().substr(1); }

std::string Colored(const std::string& text, const engine::Color& c) {
  return "<color=#" + HexRgb(c) + ">" + text + "</color>";
}

std::string SpaceCommas(const std::string& text) {
  std::string out;
  out.reserve(text.size() + text.size() / 4);
  for (size_t i = 0; i < text.size(); ++i) {
    out += text[i];
    if (text[i] != ',') continue;
    // Blanks the meaning already had after its comma are folded into the one we write.
    while (i + 1 < text.size() && text[i + 1] == ' ') ++i;
    out += ' ';
  }
  return out;
}

std::string Percent(float value) { return std::to_string(std::lround(value * 100.0)) + "%"; }

std::string MinutesSeconds(float seconds) {
  // Negative and NaN input fail the comparison and show as "00:00".
  const long total = seconds > 0 ? static_cast<long>(seconds) : 0;
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02ld:%02ld", (total / 60) % 60, total % 60);
  return buf;
}

}  // namespace Screens
