// The ageing rule shared by the renderer's texture caches (shapes, labels): a memory budget,
// least recently used first, and textures idle for a while freed even under the budget. What
// the frame being finished drew is never freed, so a screen that needs more than the budget
// costs memory instead of re-rasterising every frame.
#pragma once
#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <iterator>

namespace platform::sdl {

// `cache` maps keys to entries holding `texture` (may be null), `bytes`, `lastFrame` (the frame it was last
// drawn in) and `lastUse` (seconds, one clock reading per frame). `bytes` is the running total.
template <typename Cache>
void TrimTextureCache(Cache& cache, size_t& bytes, size_t budget, uint64_t frame, double now, double maxIdle) {
  auto drop = [&](typename Cache::iterator it) {
    if (it->second.texture) SDL_DestroyTexture(it->second.texture);
    bytes -= it->second.bytes;
    return cache.erase(it);
  };
  for (auto it = cache.begin(); it != cache.end();)
    it = it->second.lastFrame != frame && now - it->second.lastUse > maxIdle ? drop(it) : std::next(it);
  while (bytes > budget) {
    auto oldest = cache.end();
    for (auto it = cache.begin(); it != cache.end(); ++it)
      if (it->second.lastFrame != frame && (oldest == cache.end() || it->second.lastFrame < oldest->second.lastFrame))
        oldest = it;
    if (oldest == cache.end()) break;  // everything left was drawn this frame
    drop(oldest);
  }
}

}  // namespace platform::sdl
