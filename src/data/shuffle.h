// Permutations for board generation, reshuffles and the maze. Every shuffle is Sattolo's
// algorithm: for i = 0 .. n-2 it draws j with i + 1 <= j < n and swaps the elements at i and j,
// so the result is one single cycle and no element of two or more stays in its place.
// Variants without a generator draw from the engine's global one (`engine::Random`); the others
// from a seeded `engine::Rng`, so that a seed always gives the same order.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iterator>
#include <utility>
#include <vector>

#include "engine/random.h"

namespace Shuffle {

// Sattolo shuffle in place with the global generator; 0 or 1 element draws nothing.
template <typename Container>
void Do(Container& arr) {
  const int32_t n = static_cast<int32_t>(std::size(arr));
  for (int32_t i = 0; i + 1 < n; ++i) {
    using std::swap;
    swap(arr[i], arr[engine::Random::Range(i + 1, n)]);
  }
}

// The same with a seeded generator.
template <typename Container>
void Do(Container& arr, engine::Rng& rnd) {
  const int32_t n = static_cast<int32_t>(std::size(arr));
  for (int32_t i = 0; i + 1 < n; ++i) {
    using std::swap;
    swap(arr[i], arr[rnd.Next(i + 1, n)]);
  }
}

// The same on the first `n` elements of an array (the same draws as on a container of n).
template <typename T>
void Do(T* arr, int32_t n, engine::Rng& rnd) {
  for (int32_t i = 0; i + 1 < n; ++i) {
    using std::swap;
    swap(arr[i], arr[rnd.Next(i + 1, n)]);
  }
}

// A Sattolo pass that leaves every position where `checkFunc(position)` is true in place:
// it draws j for every i (so the generator advances the same), but swaps only when neither
// i nor j is fixed.
template <typename Container>
void Do(Container& arr, engine::Rng& rnd, const std::function<bool(int)>& checkFunc) {
  const int32_t n = static_cast<int32_t>(std::size(arr));
  for (int32_t i = 0; i + 1 < n; ++i) {
    const int32_t j = rnd.Next(i + 1, n);
    if (checkFunc(i) || j == i || checkFunc(j)) continue;
    using std::swap;
    swap(arr[i], arr[j]);
  }
}

// startIndex .. endIndex (both included) shuffled, cut to its first `genCount` values.
// Draws from `rnd` when given, else from the global generator. Empty when endIndex < startIndex.
std::vector<int> _GenIndex(int startIndex, int endIndex, int genCount, engine::Rng* rnd = nullptr);

}  // namespace Shuffle
