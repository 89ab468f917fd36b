// What the run loop needs from a platform: events in, a drawn frame out, and whether the
// window is away (minimised or unfocused). Backends are siblings under src/platform/.
#pragma once
#include <vector>

#include "engine/draw_list.h"
#include "engine/input.h"

namespace engine {

class Backend {
 public:
  virtual ~Backend() = default;
  virtual const char* Name() const = 0;
  // Events since the last call, in order.
  virtual void PollEvents(std::vector<InputEvent>& out) = 0;
  // Draws one frame's list.
  virtual void Present(const DrawList& list) = 0;
  // Window size in pixels.
  virtual int Width() const = 0;
  virtual int Height() const = 0;
  // Mixed sound for the next stretch of time (called once per frame).
  virtual void PumpAudio() {}
  // Blocks until the next frame is due at `fps` (no-op for a headless run).
  virtual void WaitForFrame(int /*fps*/) {}
  // Seconds since the backend started (the run loop's clock).
  virtual double Now() const = 0;
};

}  // namespace engine
