#include "engine/random.h"

#include <chrono>
#include <random>

namespace engine {

int32_t Random::EntropySeed() {
  try {
    std::random_device device;
    return static_cast<int32_t>(device());
  } catch (const std::exception&) {
    // No entropy source (a sandbox without /dev/urandom): the clock still differs per launch.
    return static_cast<int32_t>(std::chrono::steady_clock::now().time_since_epoch().count() ^
                                std::chrono::system_clock::now().time_since_epoch().count());
  }
}

}  // namespace engine
