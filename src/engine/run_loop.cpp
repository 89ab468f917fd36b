#include "engine/run_loop.h"

#include <algorithm>
#include <chrono>

namespace engine {

int64_t Run(World& world, Backend& backend, const RunOptions& options) {
  std::vector<InputEvent> events;
  DrawList list;
  double last = backend.Now();
  bool away = false;
  int64_t ran = 0;
  while (options.frames < 0 || ran < options.frames) {
    events.clear();
    backend.PollEvents(events);
    bool quit = false;
    for (const auto& e : events) {
      if (e.type == InputEvent::Type::Quit) quit = true;
      if (e.type == InputEvent::Type::FocusLost) away = true;
      if (e.type == InputEvent::Type::FocusGained) away = false;
      world.input().Feed(e);
    }
    if (quit) break;
    world.screenWidth = backend.Width();
    world.screenHeight = backend.Height();
    const double now = backend.Now();
    if (away && !world.runInBackground) {
      last = now;          // the time away never reaches the game
      backend.WaitForFrame(10);
      continue;
    }
    double dt = options.fixedStep > 0 ? options.fixedStep : std::min(now - last, options.maxStep);
    last = now;
    const auto t0 = std::chrono::steady_clock::now();
    world.Step(static_cast<float>(dt));
    const auto t1 = std::chrono::steady_clock::now();
    world.BuildDrawList(list);
    backend.Present(list);
    if (options.timings) {
      const auto t2 = std::chrono::steady_clock::now();
      options.timings(std::chrono::duration<double>(t1 - t0).count(), std::chrono::duration<double>(t2 - t1).count());
    }
    backend.PumpAudio();
    ++ran;
    if (options.afterFrame) options.afterFrame(ran);
    if (options.keepRunning && !options.keepRunning()) break;
    if (options.fixedStep <= 0) backend.WaitForFrame(world.targetFrameRate > 0 ? world.targetFrameRate : 60);
  }
  return ran;
}

}  // namespace engine
