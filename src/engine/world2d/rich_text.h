// Rich-text colour tags for world labels: "<color=#RRGGBB>" or "<color=#RRGGBBAA>" opens a
// colour, "</color>" closes the latest one; tags nest. A tag that is not one of these, or a
// closing tag without an open colour, is shown as written.
#pragma once
#include <string>
#include <vector>

#include "engine/draw_list.h"

namespace engine {

// Splits `text` into runs of one colour; text outside any tag takes `baseColor`.
std::vector<TextSpan> ParseRichText(const std::string& text, Color baseColor);

}  // namespace engine
