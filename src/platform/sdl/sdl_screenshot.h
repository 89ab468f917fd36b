// Screenshots without a display: a draw list rendered by SDL's software renderer into an
// RGBA32 surface (at twice the size, then averaged down for smooth edges), kept as pixels or
// written as a PNG. Needs no video driver.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/draw_list.h"

namespace platform::sdl {

// Renders `list` into width x height pixels, 4 bytes each (R, G, B, A), rows top to bottom.
bool RenderToPixels(const engine::DrawList& list, int width, int height, std::vector<uint8_t>& rgba);
// Renders `list` and writes it to `path` as a PNG; false (and a log line) on failure.
bool WriteScreenshot(const engine::DrawList& list, int width, int height, const std::string& path);

}  // namespace platform::sdl
