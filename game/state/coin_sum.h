#pragma once

#include <cstdint>
#include <limits>

namespace game {

// Coin sums stop at the 32-bit limits instead of wrapping into a negative balance.
inline std::int32_t saturatingAdd(std::int64_t a, std::int64_t b) {
  const std::int64_t sum = a + b;
  if (sum > std::numeric_limits<std::int32_t>::max())
    return std::numeric_limits<std::int32_t>::max();
  if (sum < std::numeric_limits<std::int32_t>::min())
    return std::numeric_limits<std::int32_t>::min();
  return std::int32_t(sum);
}

}  // namespace game
