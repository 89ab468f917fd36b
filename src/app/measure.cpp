/*
 * Times frames in two phases, told apart by the sign of startupMs_. While it is negative, Frame()
 * adds up update times and waits for the lobby; the first lobby frame drawn sets it, and from then
 * on frames of a running round are sampled until Enough(). Target does the drawing and keeps its
 * renderer between calls, so later samples don't pay for creating it. Report() turns the stored
 * seconds into medians in milliseconds.
 */
#include "app/measure.h"

#include <sys/resource.h>

#include <algorithm>
#include <cstdlib>

#ifdef MOLBANE_HAVE_SDL
#include <SDL.h>

#include "platform/sdl/sdl_backend.h"
#include "platform/sdl/sdl_renderer.h"
#endif

namespace {

double Ms(Measure::Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// Asking for a window isn't enough: a display variable must also be set and non-empty, so
// DISPLAY="" counts as no display.
bool WantWindow() {
  const char* want = std::getenv("MOLBANE_MEASURE_WINDOW");
  const char* x = std::getenv("DISPLAY");
  const char* w = std::getenv("WAYLAND_DISPLAY");
  return want && std::string(want) == "1" && ((x && *x) || (w && *w));
}

}  // namespace

#ifdef MOLBANE_HAVE_SDL
struct Measure::Target {
  // Off-screen: SDL's software renderer on a surface in an X11 window surface's format.
  SDL_Surface* surface = nullptr;
  SDL_Renderer* renderer = nullptr;
  std::unique_ptr<platform::sdl::SdlRenderer> painter;
  // In a window: the game's own window class.
  std::unique_ptr<platform::sdl::SdlWindow> window;
  bool triedWindow = false;
  std::string where = "nowhere (no renderer could be made)";

  void Draw(const engine::DrawList& list) {
    // Opening is tried once. If it fails, triedWindow stays set and this and later frames go to
    // the off-screen surface.
    if (!triedWindow && WantWindow()) {
      triedWindow = true;
      auto w = std::make_unique<platform::sdl::SdlWindow>();
      platform::sdl::WindowOptions options;
      options.width = list.width;
      options.height = list.height;
      if (w->Open(options)) {
        window = std::move(w);
        SDL_RendererInfo info{};
        SDL_GetRendererInfo(window->Renderer()->Handle(), &info);
        where = std::string("a window, SDL renderer '") + info.name + "'";
      }
    }
    if (window) {
      // The events are drained and dropped, so input to this window never reaches the game.
      window->PollEvents();
      window->Present(list);
      return;
    }
    if (!surface || surface->w != list.width || surface->h != list.height) {
      // A new list size means a new surface. The painter goes first because it was built on the
      // renderer, which in turn draws into the surface.
      painter.reset();
      if (renderer) SDL_DestroyRenderer(renderer);
      if (surface) SDL_FreeSurface(surface);
      surface = SDL_CreateRGBSurfaceWithFormat(0, list.width, list.height, 32, SDL_PIXELFORMAT_RGB888);
      renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
      if (renderer) {
        painter = std::make_unique<platform::sdl::SdlRenderer>(renderer);
        where = "an off-screen XRGB8888 surface, SDL's software renderer";
      }
    }
    if (painter) {
      painter->Draw(list);
      SDL_RenderFlush(renderer);  // the software renderer draws queued commands only now
    }
  }
  ~Target() {
    window.reset();
    painter.reset();
    if (renderer) SDL_DestroyRenderer(renderer);
    if (surface) SDL_FreeSurface(surface);
  }
};
#else
// Draw() does nothing here, so Report() still works but its drawing times are close to zero.
struct Measure::Target {
  std::string where = "nowhere (this build has no SDL backend)";
  void Draw(const engine::DrawList&) {}
};
#endif

Measure::Measure(Clock::time_point processStart)
    : start_(processStart), loaded_(Clock::now()), target_(std::make_unique<Target>()) {}
// Defined here because unique_ptr needs the complete Target to delete it.
Measure::~Measure() = default;

namespace {
// Takes a copy because nth_element reorders it. An even count gives the upper middle value: {1, 2,
// 3, 4} yields 3. No samples yield 0.
double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::nth_element(v.begin(), v.begin() + static_cast<long>(v.size() / 2), v.end());
  return v[v.size() / 2];
}
}  // namespace

void Measure::Frame(double updateSeconds, const engine::DrawList& list, bool lobbyShown, bool roundRunning) {
  // Counts undrawn frames too, and the first lobby frame itself, since startupMs_ is set further
  // down.
  if (startupMs_ < 0) firstUpdatesMs_ += updateSeconds * 1000;
  const bool wanted = startupMs_ < 0 ? lobbyShown : roundRunning && !Enough();
  if (!wanted) return;
  const auto t0 = Clock::now();
  // The first call also creates the window or surface, so firstDrawMs_ includes that cost.
  target_->Draw(list);
  const auto t1 = Clock::now();
  if (startupMs_ < 0) {
    startupMs_ = Ms(t1 - start_);
    firstDrawMs_ = Ms(t1 - t0);
    return;
  }
  updates_.push_back(updateSeconds);
  draws_.push_back(std::chrono::duration<double>(t1 - t0).count());
}

void Measure::Report(std::FILE* out) const {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  std::fprintf(out, "measure: frames drawn in %s\n", target_->where.c_str());
  std::fprintf(out, "measure: start-up to the first lobby frame drawn: %.0f ms\n", startupMs_);
  std::fprintf(out, "measure: of which loading %.1f ms, the first frames' updates %.1f ms, drawing the first lobby frame %.1f ms\n",
               Ms(loaded_ - start_), firstUpdatesMs_, firstDrawMs_);
  std::fprintf(out, "measure: game update per frame while playing (median of %zu): %.3f ms\n", updates_.size(),
               Median(updates_) * 1000);
  std::fprintf(out, "measure: drawing per frame while playing (median): %.3f ms\n", Median(draws_) * 1000);
  // Linux gives ru_maxrss in KiB: 204800 prints as 200.0 MB.
  std::fprintf(out, "measure: peak resident memory: %.1f MB\n", usage.ru_maxrss / 1024.0);
}
