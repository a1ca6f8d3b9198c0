#pragma once
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "game/services/core/dbg.h"
#include "game/services/core/i_service.h"

// The game's seeded random numbers. OnInit seeds from the engine's global source, so one
// --seed makes whole runs repeat; ChangeSeed / ChangeSeedByLevel make a level's draws repeat.
class RandomService : public IService {
 public:
  void OnInit() override;
  void OnDestroy() override {}

  void ChangeSeed(std::int32_t seed);
  // Seed level * 157 + 139 in 32-bit arithmetic (level 1 gives 296).
  void ChangeSeedByLevel(std::int32_t level);
  static std::int32_t SeedForLevel(std::int32_t level);

  // True when the next double, as a float, is below `chance`.
  bool Bool(float chance);
  // [0, 2^31 - 1).
  std::int32_t Int();
  // [0, maxValue); 0 when maxValue <= 0.
  std::int32_t Int(std::int32_t maxValue);
  // [minValue, maxValue); minValue when the range is empty.
  std::int32_t Int(std::int32_t minValue, std::int32_t maxValue);
  // [0, 1).
  float Float();
  // (maxValue - minValue) * Float() + minValue.
  float Float(float minValue, float maxValue);
  // The next double in [0, 1): the draw every other operation is built on.
  double NextDouble();

  // A uniformly chosen element; a default value (logged) for an empty list.
  template <class T>
  T Element(const std::vector<T>& elements) {
    if (elements.empty()) {
      Dbg::LogError(this, "Element: the list is empty");
      return T{};
    }
    return elements[static_cast<std::size_t>(Int(0, static_cast<std::int32_t>(elements.size())))];
  }

 private:
  std::mt19937 random{1u};
};
