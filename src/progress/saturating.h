// Counters of the save record (apples, score, run and pair counts) never wrap: an add or a
// subtract past the 32-bit range stops at its end, so a long-lived or edited record can only
// grow to the largest count, never turn negative.
#pragma once
#include <cstdint>

namespace QOR {

constexpr int32_t SaturatingAdd(int32_t a, int32_t b) {
  const int64_t sum = static_cast<int64_t>(a) + b;
  return sum > INT32_MAX ? INT32_MAX : sum < INT32_MIN ? INT32_MIN : static_cast<int32_t>(sum);
}

constexpr int32_t SaturatingSub(int32_t a, int32_t b) {
  const int64_t diff = static_cast<int64_t>(a) - b;
  return diff > INT32_MAX ? INT32_MAX : diff < INT32_MIN ? INT32_MIN : static_cast<int32_t>(diff);
}

}  // namespace QOR
