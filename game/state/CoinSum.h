#pragma once

#include <cstdint>
#include <limits>

namespace game {

// Class adding coin sums that stop at the 32-bit limits instead of wrapping into a
// negative balance.
class CoinSum {
 public:
  CoinSum() = delete;

  static std::int32_t add(std::int64_t a, std::int64_t b) {
    const std::int64_t sum = a + b;
    if (sum > std::numeric_limits<std::int32_t>::max())
      return std::numeric_limits<std::int32_t>::max();
    if (sum < std::numeric_limits<std::int32_t>::min())
      return std::numeric_limits<std::int32_t>::min();
    return std::int32_t(sum);
  }
};

}  // namespace game
