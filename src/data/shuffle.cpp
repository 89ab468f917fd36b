/*
 * Builds a shuffled list of consecutive integers and keeps its first part.
 */
#include "data/shuffle.h"

#include <algorithm>
#include <numeric>

namespace Shuffle {

std::vector<int> _GenIndex(int startIndex, int endIndex, int genCount, engine::Rng* rnd) {
  if (endIndex < startIndex) return {};
  std::vector<int> all(static_cast<size_t>(int64_t{endIndex} - startIndex + 1));
  std::iota(all.begin(), all.end(), startIndex);
  if (rnd)
    Do(all, *rnd);
  else
    Do(all);
  // A negative genCount counts as 0; one above the range keeps every value.
  all.resize(std::min(all.size(), static_cast<size_t>(std::max(genCount, 0))));
  return all;
}

}  // namespace Shuffle
