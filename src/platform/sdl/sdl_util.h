// Small helpers shared by the SDL backend's units: colour conversion and once-only warnings.
#pragma once
#include <SDL.h>

#include <string>

#include "engine/math.h"

namespace platform::sdl {

SDL_Color ToSdl(engine::Color c);               // 0-1 channels to 0-255, clamped
bool IsFinite(const engine::Rect& r);           // no NaN or infinity in any field
void WarnOnce(const std::string& message);      // logs each distinct message once (frames repeat)
double NowSeconds();                            // monotonic clock for cache ageing

}  // namespace platform::sdl
