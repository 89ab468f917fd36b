// The window's icon: the game's desktop icon (packaging/com.qor.molbane.svg) drawn as a draw
// list — a pair of board tiles joined by a match's path, the first showing the apple — so the
// program needs no image file to show it.
#pragma once
#include <SDL.h>

#include "engine/draw_list.h"

namespace platform::sdl {

// The icon in a size x size box, transparent around its rounded square.
engine::DrawList WindowIconDrawing(int size);
// Renders the icon and hands it to the window; false (logged) when it cannot be made.
bool SetWindowIcon(SDL_Window* window);

}  // namespace platform::sdl
