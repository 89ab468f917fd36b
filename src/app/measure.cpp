#include "app/measure.h"

#include <sys/resource.h>

#include <algorithm>

#ifdef MOLBANE_HAVE_SDL
#include <SDL.h>

#include "platform/sdl/sdl_renderer.h"
#endif

#ifdef MOLBANE_HAVE_SDL
struct Measure::SoftwareTarget {
  SDL_Surface* surface = nullptr;
  SDL_Renderer* renderer = nullptr;
  std::unique_ptr<platform::sdl::SdlRenderer> painter;
  void Draw(const engine::DrawList& list) {
    if (!surface || surface->w != list.width || surface->h != list.height) {
      painter.reset();
      if (renderer) SDL_DestroyRenderer(renderer);
      if (surface) SDL_FreeSurface(surface);
      surface = SDL_CreateRGBSurfaceWithFormat(0, list.width, list.height, 32, SDL_PIXELFORMAT_RGBA32);
      renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
      if (renderer) painter = std::make_unique<platform::sdl::SdlRenderer>(renderer);
    }
    if (painter) painter->Draw(list);
  }
  ~SoftwareTarget() {
    painter.reset();
    if (renderer) SDL_DestroyRenderer(renderer);
    if (surface) SDL_FreeSurface(surface);
  }
};
#else
struct Measure::SoftwareTarget {
  void Draw(const engine::DrawList&) {}
};
#endif

Measure::Measure(Clock::time_point processStart) : start_(processStart), target_(std::make_unique<SoftwareTarget>()) {}
Measure::~Measure() = default;

namespace {
double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::nth_element(v.begin(), v.begin() + static_cast<long>(v.size() / 2), v.end());
  return v[v.size() / 2];
}
}  // namespace

void Measure::Frame(double updateSeconds, const engine::DrawList& list, bool lobbyShown, bool roundRunning) {
  const bool wanted = startupMs_ < 0 ? lobbyShown : roundRunning && !Enough();
  if (!wanted) return;
  const auto t0 = Clock::now();
  target_->Draw(list);
  const auto t1 = Clock::now();
  if (startupMs_ < 0) {
    startupMs_ = std::chrono::duration<double, std::milli>(t1 - start_).count();
    return;
  }
  updates_.push_back(updateSeconds);
  draws_.push_back(std::chrono::duration<double>(t1 - t0).count());
}

void Measure::Report(std::FILE* out) const {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  std::fprintf(out, "measure: start-up to the first lobby frame drawn: %.0f ms\n", startupMs_);
  std::fprintf(out, "measure: game update per frame while playing (median of %zu): %.3f ms\n", updates_.size(),
               Median(updates_) * 1000);
  std::fprintf(out, "measure: software drawing per frame (median): %.3f ms\n", Median(draws_) * 1000);
  std::fprintf(out, "measure: peak resident memory: %.1f MB\n", usage.ru_maxrss / 1024.0);
}
