#include "platform/headless/headless_backend.h"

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
