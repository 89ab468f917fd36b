// Small helpers shared by the SDL backend's units: colour conversion and once-only warnings.
#pragma once
#include <SDL.h>

#include <iterator>
#include <string>

#include "engine/math.h"

namespace platform::sdl {

SDL_Color ToSdl(engine::Color c);               // 0-1 channels to 0-255, clamped
bool IsFinite(const engine::Rect& r);           // no NaN or infinity in any field
void WarnOnce(const std::string& message);      // logs each distinct message once (frames repeat)
double NowSeconds();                            // monotonic clock for cache ageing

// Ages a texture cache (a map whose entries hold `texture`, `bytes` and `lastUse`): entries
// unused for more than `maxIdle` seconds go, then the least recently used until the cache
// is within `budget` bytes. `bytes` is the cache's running total.
template <typename Cache>
void EvictTextures(Cache& cache, size_t& bytes, double now, double maxIdle, size_t budget) {
  auto drop = [&](typename Cache::iterator it) {
    SDL_DestroyTexture(it->second.texture);
    bytes -= it->second.bytes;
    return cache.erase(it);
  };
  for (auto it = cache.begin(); it != cache.end();) it = now - it->second.lastUse > maxIdle ? drop(it) : std::next(it);
  while (bytes > budget && !cache.empty()) {
    auto oldest = cache.begin();
    for (auto it = cache.begin(); it != cache.end(); ++it)
      if (it->second.lastUse < oldest->second.lastUse) oldest = it;
    drop(oldest);
  }
}

}  // namespace platform::sdl
