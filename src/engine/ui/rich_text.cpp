#include "engine/ui/rich_text.h"

namespace engine {
namespace {

const std::string kOpen = "<color=";
const std::string kClose = "</color>";

struct Tag {
  size_t at, length;
  bool open;
  Color color;    // open tags
  int match = -1; // index of the partner tag; -1 = shown as written
};

// Every well-formed tag in `text`, in order.
std::vector<Tag> FindTags(const std::string& text) {
  std::vector<Tag> tags;
  for (size_t i = text.find('<'); i != std::string::npos; i = text.find('<', i + 1)) {
    if (text.compare(i, kClose.size(), kClose) == 0) {
      tags.push_back({i, kClose.size(), false, {}});
    } else if (text.compare(i, kOpen.size(), kOpen) == 0) {
      const size_t end = text.find('>', i);
      if (end == std::string::npos) continue;
      const std::string hex = text.substr(i + kOpen.size(), end - i - kOpen.size());
      Color c;
      // Only the six- and eight-digit forms are colour tags; "#RGB" is shown as written.
      if ((hex.size() == 7 || hex.size() == 9) && Color::TryParseHex(hex, c))
        tags.push_back({i, end + 1 - i, true, c});
    }
  }
  // Pair closing tags with the latest unmatched opening tag.
  std::vector<int> stack;
  for (int k = 0; k < static_cast<int>(tags.size()); ++k) {
    if (tags[k].open) {
      stack.push_back(k);
    } else if (!stack.empty()) {
      tags[k].match = stack.back();
      tags[stack.back()].match = k;
      stack.pop_back();
    }
  }
  return tags;
}

void Append(std::vector<TextSpan>& spans, const std::string& piece, Color color) {
  if (piece.empty()) return;
  if (!spans.empty() && spans.back().color == color) spans.back().text += piece;
  else spans.push_back({piece, color});
}

}  // namespace

std::vector<TextSpan> ParseColorTags(const std::string& text, Color baseColor) {
  std::vector<TextSpan> spans;
  std::vector<Color> colors{baseColor};
  size_t pos = 0;
  for (const Tag& tag : FindTags(text)) {
    if (tag.match < 0) continue;  // stays in the text as written
    Append(spans, text.substr(pos, tag.at - pos), colors.back());
    if (tag.open) colors.push_back(tag.color);
    else colors.pop_back();
    pos = tag.at + tag.length;
  }
  Append(spans, text.substr(pos), colors.back());
  return spans;
}

}  // namespace engine
