// Text helpers of the screens: numbered placeholders ("{0} / {1}"), the hexadecimal colour of
// a rich-text tag, the percent and "mm:ss" forms, and the comma spacing of meanings.
#pragma once
#include <initializer_list>
#include <string>

#include "engine/math.h"

namespace Screens {

// Every "{i}" in `format` replaced by args[i]; placeholders without an argument stay as written.
std::string FormatText(std::string format, std::initializer_list<std::string> args);
// "RRGGBB" (upper case, no '#') of the colour's red, green and blue.
std::string HexRgb(const engine::Color& c);
// `text` in a rich-text colour tag of `c`: "<color=#RRGGBB>text</color>".
std::string Colored(const std::string& text, const engine::Color& c);
// Every "," followed by exactly one blank: "사과,능금" and "사과,  능금" -> "사과, 능금".
std::string SpaceCommas(const std::string& text);
// A 0..1 value as a whole percent: 0.5 -> "50%" (rounded half away from zero).
std::string Percent(float value);
// Whole seconds (cut toward zero) as minutes and seconds, two digits each: 188.4 -> "03:08".
std::string MinutesSeconds(float seconds);

}  // namespace Screens
