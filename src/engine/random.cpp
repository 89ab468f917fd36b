#include "engine/random.h"

#include <chrono>
#include <random>

namespace engine {
namespace {
uint32_t SplitMix32(uint32_t& x) {
  uint32_t z = (x += 0x9E3779B9u);
  z = (z ^ (z >> 16)) * 0x85EBCA6Bu;
  z = (z ^ (z >> 13)) * 0xC2B2AE35u;
  return z ^ (z >> 16);
}
uint32_t Rotl(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }
}  // namespace

void Rng::Seed(int32_t seed) {
  uint32_t x = static_cast<uint32_t>(seed);
  for (auto& s : s_) s = SplitMix32(x);
}

uint32_t Rng::NextU32() {
  const uint32_t result = Rotl(s_[1] * 5, 7) * 9;
  const uint32_t t = s_[1] << 9;
  s_[2] ^= s_[0];
  s_[3] ^= s_[1];
  s_[1] ^= s_[2];
  s_[0] ^= s_[3];
  s_[2] ^= t;
  s_[3] = Rotl(s_[3], 11);
  return result;
}

int32_t Rng::Next(int32_t min, int32_t max) {
  if (max <= min) return min;
  // The span can reach 2^32 - 1; a 64-bit multiply maps a 32-bit draw onto it evenly enough.
  const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
  const uint64_t offset = (static_cast<uint64_t>(NextU32()) * span) >> 32;
  return static_cast<int32_t>(static_cast<int64_t>(min) + static_cast<int64_t>(offset));
}

double Rng::NextDouble() { return static_cast<double>(NextU32()) / 4294967296.0; }

float Rng::Range(float min, float max) {
  const double t = static_cast<double>(NextU32()) / 4294967295.0;
  return static_cast<float>(min + (max - min) * t);
}

void Random::InitState(int32_t seed) { Global().Seed(seed); }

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

Rng& Random::Global() {
  static Rng rng(0x4d6f6c62);
  return rng;
}

}  // namespace engine
