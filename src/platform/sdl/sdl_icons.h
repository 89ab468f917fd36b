// The vector icons, drawn in code from circles, polygons and strokes. Each icon is designed in
// a unit square and built in white into a size x size pixel box; the shape cache
// (sdl_shapes.h) rasterises it once per size and colour into a texture.
#pragma once
#include "engine/draw_list.h"
#include "platform/sdl/sdl_geometry.h"

namespace platform::sdl {

// Appends the icon's triangles for a size x size box at the origin; false for IconKind::None.
bool BuildIcon(engine::IconKind kind, float size, Mesh& mesh);

}  // namespace platform::sdl
