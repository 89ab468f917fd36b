// Rich-text colour tags of UI text labels.
//
//   "<color=#RRGGBB>" or "<color=#RRGGBBAA>" ... "</color>"   tags nest; the inner colour wins
//
// Only a well-formed opening tag that has a matching closing tag colours text. Everything
// else is shown as written, in the base colour: an opening tag that is never closed, a
// closing tag with nothing open, a colour that is not hexadecimal ("<color=#GG0000>"),
// named colours and unknown tags.
#pragma once
#include <string>
#include <vector>

#include "engine/draw_list.h"

namespace engine {

// Splits `text` into runs of one colour; neighbouring runs of the same colour are merged and
// empty runs dropped. Text outside any tag takes `baseColor`.
std::vector<TextSpan> ParseColorTags(const std::string& text, Color baseColor);

}  // namespace engine
