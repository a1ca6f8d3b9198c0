#include "engine/math/random.h"

namespace engine {

int Random::Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  const std::uint64_t span = static_cast<std::uint64_t>(maxExclusive - minInclusive);
  // Plain modulo of a 64-bit draw: the bias is below 2^-32 for any int span, and unlike
  // std::uniform_int_distribution the result is the same on every standard library.
  return minInclusive + static_cast<int>(engine_() % span);
}

float Random::Range(float minInclusive, float maxInclusive) {
  return minInclusive + (maxInclusive - minInclusive) * Value();
}

float Random::Value() {
  // 24 random bits give every float step in [0, 1] with 1 included.
  return static_cast<float>(engine_() >> 40) / static_cast<float>((1u << 24) - 1);
}

Random& Random::Global() {
  static Random instance;
  return instance;
}

}  // namespace engine
