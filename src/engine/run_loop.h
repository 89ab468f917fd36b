// The run loop: events, one world frame, the draw list, present; paced by the frame cap.
// While the window is away and the world does not run in the background, no frames run;
// the first frame back has its time step capped so that game clocks do not jump.
#pragma once
#include <cstdint>
#include <functional>

#include "engine/backend.h"
#include "engine/world.h"

namespace engine {

struct RunOptions {
  int64_t frames = -1;              // stop after this many frames; -1 = until quit
  double fixedStep = 0;             // > 0: every frame advances exactly this much (headless)
  double maxStep = 0.25;            // longest step a frame may take (after a pause, a stall)
  std::function<void(int64_t frame)> afterFrame;  // called after each presented frame
  std::function<bool()> keepRunning;              // false ends the loop
  // Seconds spent in the world's frame (updates, routines) and in drawing (draw list and
  // present), per frame: for measurements.
  std::function<void(double update, double draw)> timings;
};

// Runs until quit, the frame count, or keepRunning says stop; returns the frames run.
int64_t Run(World& world, Backend& backend, const RunOptions& options);

}  // namespace engine
