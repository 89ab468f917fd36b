// The generators' draws are pinned: a seed given with --seed must replay the same run on
// every build and platform, so any change to the draws is a fault.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>

#include "engine/random.h"

namespace {

struct Pinned {
  int32_t seed;
  uint32_t u32[4];  // the first four NextU32
  int32_t small[4];  // then four Next(-5, 7)
  int32_t wide;      // then Next(INT32_MIN, INT32_MAX)
  double unit;       // then NextDouble (Next(3, 3) draws nothing)
  float range;       // then Range(-1, 2)
};

constexpr Pinned kPinned[] = {
    {0, {3809008728u, 1133695204u, 53579671u, 2891528803u}, {-5, 1, -5, -1}, 482378302, 0.01353225321508944, 1.8652364f},
    {1, {2442144158u, 3238099751u, 3819917871u, 2104621829u}, {0, 6, -1, 1}, -702401054, 0.85889911698177457, 0.509353876f},
    {-1, {835879718u, 1921286648u, 2356205009u, 1885780724u}, {-3, -3, 5, 1}, 1500295070, 0.7742375647649169, 0.0188194178f},
    {123456, {3968961998u, 3276381896u, 4259053971u, 1021512644u}, {3, 0, 4, 2}, -197403400, 0.53770089033059776, 1.41808724f},
};

}  // namespace

TEST(Random, SeededDrawsArePinned) {
  for (const Pinned& p : kPinned) {
    engine::Rng r(p.seed);
    for (uint32_t want : p.u32) EXPECT_EQ(r.NextU32(), want) << p.seed;
    for (int32_t want : p.small) EXPECT_EQ(r.Next(-5, 7), want) << p.seed;
    EXPECT_EQ(r.Next(INT32_MIN, INT32_MAX), p.wide) << p.seed;
    EXPECT_EQ(r.Next(3, 3), 3) << p.seed;
    EXPECT_DOUBLE_EQ(r.NextDouble(), p.unit) << p.seed;
    EXPECT_FLOAT_EQ(r.Range(-1.0f, 2.0f), p.range) << p.seed;
  }
}

TEST(Random, LongRunsArePinned) {
  engine::Rng a(7);
  uint32_t chain = 0;
  for (int i = 0; i < 1000000; ++i) chain = chain * 31u + a.NextU32();
  EXPECT_EQ(chain, 3915825844u);

  engine::Rng b(7);
  int64_t sum = 0;
  for (int i = 0; i < 1000000; ++i) sum += b.Next(i % 50, i % 50 + 1 + i % 977);
  EXPECT_EQ(sum, 268278549);

  engine::Rng c(9);
  double total = 0;
  for (int i = 0; i < 1000; ++i) {
    total += c.NextDouble();
    total += c.Range(-3.0f, 5.0f);
  }
  EXPECT_DOUBLE_EQ(total, 1430.325385727454);
}

// The global generator replays the seed it is given (its fixed start seed among them).
TEST(Random, TheGlobalGeneratorReplaysItsSeed) {
  engine::Random::InitState(42);
  EXPECT_EQ(engine::Random::Range(0, 100), 66);
  EXPECT_EQ(engine::Random::Range(0, 100), 12);
  EXPECT_FLOAT_EQ(engine::Random::Value(), 0.111701965f);
  engine::Random::InitState(0x4d6f6c62);
  const uint32_t first = engine::Random::Global().NextU32();
  EXPECT_EQ(first, engine::Rng(0x4d6f6c62).NextU32());
  EXPECT_EQ(first, 2343301928u);
}
