/*
 * Turns the backend's events and clock into world steps and presented frames. Run repeats Frame
 * until it returns false and does the waiting between turns; Frame itself never paces. Each turn
 * feeds input before stepping, so the world sees this turn's events.
 */
#include "engine/run_loop.h"

#include <algorithm>
#include <chrono>

#include "engine/os.h"

namespace engine {

// All three arguments are held by reference and must outlive the loop. The first step is measured
// from here.
FrameLoop::FrameLoop(World& world, Backend& backend, const RunOptions& options)
    : world_(world), backend_(backend), options_(options), last_(backend.Now()) {}

bool FrameLoop::Frame() {
  const auto end = [this] {
    ended_ = true;
    return false;
  };
  // A negative count never ends the loop; 0 ends it before events are polled.
  const auto counted = [this] { return options_.frames >= 0 && ran_ >= options_.frames; };
  if (ended_ || counted()) return end();
  events_.clear();
  backend_.PollEvents(events_);
  bool quit = false;
  for (const auto& e : events_) {
    if (e.type == InputEvent::Type::Quit) quit = true;
    if (e.type == InputEvent::Type::FocusLost) away_ = true;
    if (e.type == InputEvent::Type::FocusGained) away_ = false;
    world_.input().Feed(e);
  }
  if (quit) return end();
  world_.screenWidth = backend_.Width();
  world_.screenHeight = backend_.Height();
  const double now = backend_.Now();
  if (Away()) {
    last_ = now;  // the time away never reaches the game
    return true;
  }
  // With maxStep 0.25, a 2 s stall advances the world by 0.25 s; a fixed step ignores the clock.
  const double dt = options_.fixedStep > 0 ? options_.fixedStep : std::min(now - last_, options_.maxStep);
  last_ = now;
  const auto t0 = std::chrono::steady_clock::now();
  world_.Step(static_cast<float>(dt));
  const auto t1 = std::chrono::steady_clock::now();
  world_.BuildDrawList(list_);
  backend_.Present(list_);
  Os::ServeCapture(list_);  // a screenshot the game asked for is this frame, as drawn
  if (options_.timings) {
    const auto t2 = std::chrono::steady_clock::now();
    options_.timings(std::chrono::duration<double>(t1 - t0).count(), std::chrono::duration<double>(t2 - t1).count());
  }
  backend_.PumpAudio();
  ++ran_;
  if (options_.afterFrame) options_.afterFrame(ran_);
  // Counting again here makes the last frame return false, so Run does not wait after it.
  if ((options_.keepRunning && !options_.keepRunning()) || counted()) return end();
  if (Os::QuitRequested()) return end();  // the game asked to quit (after saving what it keeps)
  return true;
}

int64_t Run(World& world, Backend& backend, const RunOptions& options) {
  FrameLoop loop(world, backend, options);
  while (loop.Frame()) {
    // Turns continue while away, since only polling can bring FocusGained; even fixed-step runs
    // wait here.
    if (loop.Away()) backend.WaitForFrame(10);
    else if (options.fixedStep <= 0) backend.WaitForFrame(world.targetFrameRate > 0 ? world.targetFrameRate : 60);
  }
  return loop.FramesRun();
}

}  // namespace engine
