// Measurements of the real program (`molbane --measure`): start-up to the first lobby frame
// drawn, the cost of the game update and of drawing with the software renderer per frame
// while a round is played, and the peak resident memory.
#pragma once
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

#include "engine/draw_list.h"

class Measure {
 public:
  using Clock = std::chrono::steady_clock;
  explicit Measure(Clock::time_point processStart);
  ~Measure();

  // After each frame: the frame's update time, its draw list, and whether the lobby shows.
  void Frame(double updateSeconds, const engine::DrawList& list, bool lobbyShown, bool roundRunning);
  bool Enough() const { return updates_.size() >= 600; }
  void Report(std::FILE* out) const;

 private:
  Clock::time_point start_;
  double startupMs_ = -1;
  std::vector<double> updates_, draws_;
  struct SoftwareTarget;                  // a software renderer kept for the whole run, as a window keeps its own
  std::unique_ptr<SoftwareTarget> target_;
};
