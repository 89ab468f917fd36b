#include "app/measure.h"

#include <sys/resource.h>

#include <algorithm>

#ifdef MOLBANE_HAVE_SDL
#include "platform/sdl/sdl_screenshot.h"
#endif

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
#ifdef MOLBANE_HAVE_SDL
  platform::sdl::RenderToPixels(list, list.width, list.height, pixels_);
#else
  (void)list;
#endif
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
  std::fprintf(out, "measure: software drawing per frame at %s (median): %.3f ms\n", "the window size",
               Median(draws_) * 1000);
  std::fprintf(out, "measure: peak resident memory: %.1f MB\n", usage.ru_maxrss / 1024.0);
}
