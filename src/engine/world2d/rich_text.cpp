/*
 * Splits tagged text into colour runs in one pass from left to right. Plain characters gather in a
 * run that is flushed in the current colour when a valid tag is met, and a stack of open colours
 * makes nested tags return to the outer one.
 */
#include "engine/world2d/rich_text.h"

namespace engine {
namespace {

void Append(std::vector<TextSpan>& spans, const std::string& piece, Color color) {
  if (piece.empty()) return;
  // Neighbours of equal colour merge, so a tag that changes nothing adds no extra span.
  if (!spans.empty() && spans.back().color == color) {
    spans.back().text += piece;
    return;
  }
  spans.push_back({piece, color});
}

}  // namespace

std::vector<TextSpan> ParseRichText(const std::string& text, Color baseColor) {
  static const std::string kOpen = "<color=";
  static const std::string kClose = "</color>";
  std::vector<TextSpan> spans;
  std::vector<Color> stack;
  std::string run;
  auto current = [&] { return stack.empty() ? baseColor : stack.back(); };
  size_t i = 0;
  while (i < text.size()) {
    if (text[i] == '<') {
      if (text.compare(i, kClose.size(), kClose) == 0 && !stack.empty()) {
        // The flush must come before the pop, while current() still gives the colour of the
        // gathered text.
        Append(spans, run, current());
        run.clear();
        stack.pop_back();
        i += kClose.size();
        continue;
      }
      if (text.compare(i, kOpen.size(), kOpen) == 0) {
        const size_t end = text.find('>', i);
        Color c;
        if (end != std::string::npos &&
            Color::TryParseHex(text.substr(i + kOpen.size(), end - i - kOpen.size()), c)) {
          Append(spans, run, current());
          run.clear();
          stack.push_back(c);
          i = end + 1;
          continue;
        }
      }
    }
    // Tags that did not match arrive here too and are copied as text, one character at a time.
    run += text[i++];
  }
  Append(spans, run, current());
  return spans;
}

}  // namespace engine
