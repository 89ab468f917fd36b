// Renders deferred clips ahead of their first use on one worker thread, so that synthesis
// never holds the main thread for a frame. The worker touches nothing but the clips' samples
// (AudioClip::Render is safe from any thread); channels and the mixer stay on the main thread.
//
// It is off until the program turns it on when a sound device opens: tests and runs without
// sound render on demand, on the main thread. Either way a clip's samples are the same, and a
// clip needed before the worker got to it is rendered (or waited for) where it is needed. A
// build without threads (the browser's) never turns it on.
#pragma once
#include <vector>

#include "engine/audio/clip.h"

namespace engine {

class ClipPrerender {
 public:
  // True when this build can render on a worker thread.
  static bool Supported();
  // Turns rendering ahead on (clips offered so far start rendering) or off (the queue is
  // dropped; the clip being rendered is finished). Off by default.
  static void SetEnabled(bool on);
  static bool Enabled();
  // Offers clips worth rendering ahead, in the order given: after those already waiting, or
  // before them when `first`. Rendered clips are skipped. Offers made while rendering ahead
  // is off are kept until it is turned on.
  static void Offer(const std::vector<AudioClip>& clips, bool first = false);
  // Clips still waiting for the worker (not counting the one it renders now).
  static size_t Waiting();
  // Stops the worker after its current clip, waits for it and turns rendering ahead off
  // (also done at exit).
  static void Shutdown();
};

}  // namespace engine
