// The desktop run backend, the sibling of the headless one: the SDL window, its sound output
// (pulling the engine mixer) and frame pacing, behind the engine's Backend interface.
#pragma once
#include <chrono>

#include "engine/backend.h"
#include "platform/sdl/sdl_backend.h"

namespace platform::sdl {

class SdlWindowBackend : public engine::Backend {
 public:
  bool Open(int width, int height);  // false when no window could be made
  const char* Name() const override { return "sdl"; }
  void PollEvents(std::vector<engine::InputEvent>& out) override;
  void Present(const engine::DrawList& list) override { window_.Present(list); }
  int Width() const override { return window_.Width(); }
  int Height() const override { return window_.Height(); }
  void PumpAudio() override { audio_.Pump(); }
  void WaitForFrame(int fps) override { pacer_.Wait(fps); }
  double Now() const override;

 private:
  SdlWindow window_;
  SdlAudio audio_;
  FramePacer pacer_;
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
  bool typing_ = false;  // text input switched on for a focused input field
};

}  // namespace platform::sdl
