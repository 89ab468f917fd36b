// Sattolo shuffles: every element leaves its place, the result is one cycle, seeds reproduce.
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <set>

#include "data/shuffle.h"

namespace {

// Each value equals its starting index, so after a shuffle v[i] == i means the element did not
// move, and the whole array can be read as a permutation.
std::vector<int> Iota(int n) {
  std::vector<int> v(static_cast<size_t>(n));
  std::iota(v.begin(), v.end(), 0);
  return v;
}

// Length of the cycle through 0 of the permutation `p` (p[i] = the element now at i).
size_t CycleLength(const std::vector<int>& p) {
  // The array must not be empty, since the first step reads p[0] before any check.
  size_t length = 0;
  int at = 0;
  // The length bound ends the walk when p is no permutation and never returns to 0: {1, 1} goes 0,
  // 1, 1, 1 and gives 3, one more than its size, which no real cycle can reach.
  do {
    at = p[static_cast<size_t>(at)];
    ++length;
  } while (at != 0 && length <= p.size());
  return length;
}

// Two elements have a single cyclic order and three have two, so the possible results can be
// listed in full whatever the seed.
TEST(Shuffle, SmallArraysHaveOnlyCyclicResults) {
  for (int seed = 0; seed < 30; ++seed) {
    engine::Rng rnd(seed);
    std::vector<char> two{'a', 'b'};
    Shuffle::Do(two, rnd);
    EXPECT_EQ(two, (std::vector<char>{'b', 'a'}));
    std::vector<char> three{'a', 'b', 'c'};
    Shuffle::Do(three, rnd);
    EXPECT_TRUE(three == (std::vector<char>{'b', 'c', 'a'}) || three == (std::vector<char>{'c', 'a', 'b'}));
    // Arrays of one or no elements have nothing to swap with and must come back unchanged; the
    // empty one also goes through the call without a generator.
    std::vector<char> one{'a'}, none;
    Shuffle::Do(one, rnd);
    Shuffle::Do(none);
    EXPECT_EQ(one, (std::vector<char>{'a'}));
  }
}

TEST(Shuffle, EveryElementMovesInOneCycle) {
  for (int seed = 0; seed < 100; ++seed) {
    engine::Rng rnd(seed);
    std::vector<int> v = Iota(12);
    Shuffle::Do(v, rnd);
    EXPECT_TRUE(std::is_permutation(v.begin(), v.end(), Iota(12).begin()));
    for (int i = 0; i < 12; ++i) EXPECT_NE(v[static_cast<size_t>(i)], i);
    // Stricter than the check above: two separate cycles of six would also move every element, but
    // the walk from 0 would then return 6.
    EXPECT_EQ(CycleLength(v), 12u);
  }
}

TEST(Shuffle, SeedsReproduceAndTheGlobalVariantDrawsTheSame) {
  // Two generators, because each shuffle advances the one it is given; a shared one would hand the
  // second shuffle different draws.
  engine::Rng a(99), b(99);
  std::vector<int> x = Iota(20), y = Iota(20);
  Shuffle::Do(x, a);
  Shuffle::Do(y, b);
  EXPECT_EQ(x, y);

  // The global state has to be seeded right before the global shuffle, as any draw in between
  // would shift its sequence away from the fresh Rng(5).
  engine::Random::InitState(5);
  std::vector<int> global = Iota(20);
  Shuffle::Do(global);
  engine::Rng seeded(5);
  std::vector<int> local = Iota(20);
  Shuffle::Do(local, seeded);
  EXPECT_EQ(global, local);

  int plain[4] = {0, 1, 2, 3};  // arrays shuffle like lists
  engine::Rng c(7);
  Shuffle::Do(plain, c);
  EXPECT_NE(plain[0], 0);
}

TEST(Shuffle, FixedPositionsStayAndTheGeneratorAdvancesTheSame) {
  for (int seed = 0; seed < 50; ++seed) {
    engine::Rng rnd(seed), twin(seed);
    std::vector<int> v = Iota(10);
    // Holds positions 0, 3, 6 and 9 of the ten, the same ones the loop below visits.
    auto fixed = [](int i) { return i % 3 == 0; };
    Shuffle::Do(v, rnd, fixed);
    for (int i = 0; i < 10; i += 3) EXPECT_EQ(v[static_cast<size_t>(i)], i);
    EXPECT_TRUE(std::is_permutation(v.begin(), v.end(), Iota(10).begin()));
    std::vector<int> w = Iota(10);
    Shuffle::Do(w, twin);
    // Equal next values show that both shuffles left their generators at the same point, so fixing
    // positions does not alter what later code draws from the same seed.
    EXPECT_EQ(rnd.NextU32(), twin.NextU32());  // nine draws each
  }
  engine::Rng rnd(1);
  std::vector<int> v = Iota(6);
  Shuffle::Do(v, rnd, [](int) { return false; });
  engine::Rng twin(1);
  std::vector<int> w = Iota(6);
  Shuffle::Do(w, twin);
  EXPECT_EQ(v, w);  // with nothing fixed it is the plain shuffle
}

TEST(Shuffle, GenIndexGivesDistinctValuesOfTheRange) {
  for (int seed = 0; seed < 30; ++seed) {
    engine::Rng rnd(seed);
    // Both ends belong to the range: 0 to 4 offers five values, of which three are picked.
    std::vector<int> picked = Shuffle::_GenIndex(0, 4, 3, &rnd);
    ASSERT_EQ(picked.size(), 3u);
    EXPECT_EQ(std::set<int>(picked.begin(), picked.end()).size(), 3u);
    for (int p : picked) EXPECT_TRUE(p >= 0 && p <= 4);
  }
  engine::Rng rnd(3);
  // Asking for ten of the five values 5 to 9 gives each of them once instead of repeating; sorting
  // removes the random order before the comparison.
  std::vector<int> all = Shuffle::_GenIndex(5, 9, 10, &rnd);
  std::sort(all.begin(), all.end());
  EXPECT_EQ(all, (std::vector<int>{5, 6, 7, 8, 9}));
  // A range whose end lies below its start yields an empty list, while equal ends still hold one
  // value.
  EXPECT_TRUE(Shuffle::_GenIndex(3, 2, 5).empty());
  EXPECT_EQ(Shuffle::_GenIndex(4, 4, 1), (std::vector<int>{4}));
}

}  // namespace
