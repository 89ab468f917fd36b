// The headless backend: no window, no sound card. Time is a fixed step per frame and the
// last draw list is kept so tests and `--dump` can read what a screen shows.
#pragma once
#include <deque>

#include "engine/backend.h"

namespace platform {

class HeadlessBackend : public engine::Backend {
 public:
  HeadlessBackend(int width, int height, double step) : width_(width), height_(height), step_(step) {}
  const char* Name() const override { return "headless"; }
  void PollEvents(std::vector<engine::InputEvent>& out) override;
  void Present(const engine::DrawList& list) override;
  int Width() const override { return width_; }
  int Height() const override { return height_; }
  double Now() const override { return now_; }
  void PumpAudio() override;  // moves the mixer on by one step, silently

  // Events to deliver at the next poll (simulated input).
  void Queue(const engine::InputEvent& e) { queued_.push_back(e); }
  const engine::DrawList& LastFrame() const { return last_; }

 private:
  int width_, height_;
  double step_;
  double now_ = 0;
  std::deque<engine::InputEvent> queued_;
  engine::DrawList last_;
};

}  // namespace platform
