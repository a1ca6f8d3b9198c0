#pragma once
#include <algorithm>
#include <cstdint>
#include <limits>

// a + b held to the 32-bit range: counters at the top stay there instead of wrapping.
inline std::int32_t SaturatingAdd(std::int32_t a, std::int32_t b) {
  const std::int64_t sum = static_cast<std::int64_t>(a) + b;
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(
      sum, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}
