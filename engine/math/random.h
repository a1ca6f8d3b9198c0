#pragma once
#include <cstdint>
#include <random>

namespace engine {

// A seedable uniform source. The process-wide instance is seeded by the app's --seed flag so
// runs repeat exactly.
class Random {
 public:
  explicit Random(std::uint64_t seed = 1) : engine_(seed) {}

  void Seed(std::uint64_t seed) { engine_.seed(seed); }
  // Integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
  int Range(int minInclusive, int maxExclusive);
  // Float in [minInclusive, maxInclusive].
  float Range(float minInclusive, float maxInclusive);
  float Value();  // [0, 1]

  static Random& Global();

 private:
  std::mt19937_64 engine_;
};

}  // namespace engine
