/*
 * Stateless value helpers, plus a warning filter that remembers its messages until the process
 * ends.
 */
#include "platform/sdl/sdl_util.h"

#include <cmath>
#include <unordered_set>

#include "engine/log.h"

namespace platform::sdl {

SDL_Color ToSdl(engine::Color c) {
  // NaN becomes 0 before rounding; 0.5 gives 127.5, which rounds to 128.
  auto byte = [](float v) { return static_cast<Uint8>(std::lround(engine::Clamp01(std::isnan(v) ? 0 : v) * 255)); };
  return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
}

bool IsFinite(const engine::Rect& r) {
  return std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.w) && std::isfinite(r.h);
}

void WarnOnce(const std::string& message) {
  static std::unordered_set<std::string> said;
  // Once 201 messages are held even new ones are dropped, which bounds the set.
  if (said.size() > 200 || !said.insert(message).second) return;
  engine::Log::Warning(message);
}

double NowSeconds() {
  // The counter's origin is arbitrary, so only differences mean anything.
  return static_cast<double>(SDL_GetPerformanceCounter()) / static_cast<double>(SDL_GetPerformanceFrequency());
}

}  // namespace platform::sdl
