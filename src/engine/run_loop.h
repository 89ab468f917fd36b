// The run loop: events, one world frame, the draw list, present; paced by the frame cap.
// While the window is away and the world does not run in the background, no frames run;
// the first frame back has its time step capped so that game clocks do not jump.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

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

// The loop one frame at a time, for hosts that call back once per frame instead of letting
// a loop block (the browser's animation frames). `Run` is this in a loop with pacing.
class FrameLoop {
 public:
  FrameLoop(World& world, Backend& backend, const RunOptions& options);
  // One turn: events, then a frame unless the window is away. False once the loop has ended
  // (quit, the frame count, keepRunning); later calls do nothing.
  bool Frame();
  bool Away() const { return away_ && !world_.runInBackground; }  // the last turn ran no frame
  int64_t FramesRun() const { return ran_; }

 private:
  World& world_;
  Backend& backend_;
  const RunOptions& options_;
  std::vector<InputEvent> events_;
  DrawList list_;
  double last_;
  bool away_ = false, ended_ = false;
  int64_t ran_ = 0;
};

// Runs until quit (the window closed, or the game's Os::RequestQuit), the frame count, or
// keepRunning says stop; returns the frames run. A capture asked with Os::CaptureNextFrame
// is served with each frame drawn.
int64_t Run(World& world, Backend& backend, const RunOptions& options);

}  // namespace engine
