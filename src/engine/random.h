// Random numbers. `Rng` is a small seeded generator (xoshiro128** seeded through splitmix32):
// the same 32-bit seed always gives the same draws on every platform. `Random` is the one
// global generator of the engine: it starts from a fixed seed, so tests are repeatable; the
// program seeds it at start-up with `Random::InitState(Random::EntropySeed())` (or a seed the
// user gave, to replay a run).
//
// The draws are defined here, inline: a board deal makes some 150 of them, and a call for each
// would cost as much as the deal's own work.
#pragma once
#include <cstdint>

namespace engine {

class Rng {
 public:
  constexpr explicit Rng(int32_t seed = 0) { Seed(seed); }
  constexpr void Seed(int32_t seed) {
    uint32_t x = static_cast<uint32_t>(seed);
    for (auto& s : s_) s = SplitMix32(x);
  }

  uint32_t NextU32() {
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
  // Whole number in [min, max); returns min when max <= min.
  int32_t Next(int32_t min, int32_t max) {
    if (max <= min) return min;
    // The span can reach 2^32 - 1; a 64-bit multiply maps a 32-bit draw onto it evenly enough.
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
    const uint64_t offset = (static_cast<uint64_t>(NextU32()) * span) >> 32;
    return static_cast<int32_t>(static_cast<int64_t>(min) + static_cast<int64_t>(offset));
  }
  // Whole number in [0, max).
  int32_t Next(int32_t max) { return Next(0, max); }
  // Float in [0, 1).
  double NextDouble() { return static_cast<double>(NextU32()) / 4294967296.0; }
  // Float in [min, max] (both ends possible, like a slider's range).
  float Range(float min, float max) {
    const double t = static_cast<double>(NextU32()) / 4294967295.0;
    return static_cast<float>(min + (max - min) * t);
  }

 private:
  static constexpr uint32_t SplitMix32(uint32_t& x) {
    uint32_t z = (x += 0x9E3779B9u);
    z = (z ^ (z >> 16)) * 0x85EBCA6Bu;
    z = (z ^ (z >> 13)) * 0xC2B2AE35u;
    return z ^ (z >> 16);
  }
  static constexpr uint32_t Rotl(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

  uint32_t s_[4] = {};
};

class Random {
 public:
  static void InitState(int32_t seed) { global_.Seed(seed); }
  // A fresh seed from the operating system's entropy: a different one on every call.
  static int32_t EntropySeed();
  static int32_t Range(int32_t min, int32_t max) { return Global().Next(min, max); }  // max excluded
  static float Range(float min, float max) { return Global().Range(min, max); }      // max included
  static float Value() { return static_cast<float>(Global().NextDouble()); }         // [0, 1)
  static Rng& Global() { return global_; }

 private:
  // Set before any code runs (no first-use check on every draw).
  static constinit inline Rng global_{0x4d6f6c62};
};

}  // namespace engine
