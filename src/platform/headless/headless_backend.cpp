/*
 * Steps simulated time: PollEvents alone moves the clock, so Now() stands still between polls,
 * while PumpAudio advances the mixer by the same step without touching it.
 */
#include "platform/headless/headless_backend.h"

#include "engine/audio/mixer.h"

namespace platform {

void HeadlessBackend::PollEvents(std::vector<engine::InputEvent>& out) {
  now_ += step_;  // one fixed step per frame
  while (!queued_.empty()) {
    out.push_back(queued_.front());
    queued_.pop_front();
  }
}

void HeadlessBackend::Present(const engine::DrawList& list) { last_ = list; }

}  // namespace platform

namespace platform {
void HeadlessBackend::PumpAudio() { engine::AudioMixer::Main().Advance(step_); }
}  // namespace platform
