// Random numbers. `Rng` is a small seeded generator (xoshiro128** seeded through splitmix32):
// the same 32-bit seed always gives the same draws on every platform. `Random` is the one
// global generator of the engine: it starts from a fixed seed, so tests are repeatable; the
// program seeds it at start-up with `Random::InitState(Random::EntropySeed())` (or a seed the
// user gave, to replay a run).
#pragma once
#include <cstdint>

namespace engine {

class Rng {
 public:
  explicit Rng(int32_t seed = 0) { Seed(seed); }
  void Seed(int32_t seed);

  uint32_t NextU32();
  // Whole number in [min, max); returns min when max <= min.
  int32_t Next(int32_t min, int32_t max);
  // Whole number in [0, max).
  int32_t Next(int32_t max) { return Next(0, max); }
  // Float in [0, 1).
  double NextDouble();
  // Float in [min, max] (both ends possible, like a slider's range).
  float Range(float min, float max);

 private:
  uint32_t s_[4];
};

class Random {
 public:
  static void InitState(int32_t seed);
  // A fresh seed from the operating system's entropy: a different one on every call.
  static int32_t EntropySeed();
  static int32_t Range(int32_t min, int32_t max) { return Global().Next(min, max); }  // max excluded
  static float Range(float min, float max) { return Global().Range(min, max); }      // max included
  static float Value() { return static_cast<float>(Global().NextDouble()); }         // [0, 1)
  static Rng& Global();
};

}  // namespace engine
