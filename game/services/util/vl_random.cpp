/*
 * Draws without replacement: GetRandomValue removes the value it returns and calls Fill once none
 * are left.
 */
#include "game/services/util/vl_random.h"

#include "engine/math/random.h"

VLRandom::VLRandom(std::int32_t min, std::int32_t max) : _min(min), _max(max) {
  Fill();
}

void VLRandom::Fill() {
  randomValues_.clear();
  for (std::int32_t v = _min; v < _max; ++v) randomValues_.push_back(v);
}

std::int32_t VLRandom::GetRandomValue() {
  if (randomValues_.empty()) Fill();
  // Still empty after a refill means max <= min, so Range is not asked for an empty interval.
  if (randomValues_.empty()) return _min;
  const int index = engine::Random::Global().Range(0, static_cast<int>(randomValues_.size()));
  const std::int32_t value = randomValues_[static_cast<std::size_t>(index)];
  randomValues_.erase(randomValues_.begin() + index);
  return value;
}
