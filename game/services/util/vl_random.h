#pragma once
#include <cstdint>
#include <vector>

// A shuffle bag of the integers min .. max - 1: each comes out once per cycle, in random
// order (engine's global random); an empty bag refills.
class VLRandom {
 public:
  VLRandom(std::int32_t min, std::int32_t max);

  // `min` every time when the range is empty.
  std::int32_t GetRandomValue();

  const std::vector<std::int32_t>& randomValues() const { return randomValues_; }

 private:
  void Fill();
  std::vector<std::int32_t> randomValues_;
  std::int32_t _min;
  std::int32_t _max;
};
