#include "game/services/util/random_service.h"

#include <limits>

#include "engine/math/random.h"

void RandomService::OnInit() {
  ChangeSeed(engine::Random::Global().Range(0, std::numeric_limits<std::int32_t>::max()));
}

void RandomService::ChangeSeed(std::int32_t seed) {
  random = std::mt19937(static_cast<std::uint32_t>(seed));
}

std::int32_t RandomService::SeedForLevel(std::int32_t level) {
  // Wraps like 32-bit integer arithmetic instead of overflowing.
  const std::uint32_t seed = static_cast<std::uint32_t>(level) * 157u + 139u;
  return static_cast<std::int32_t>(seed);
}

void RandomService::ChangeSeedByLevel(std::int32_t level) {
  ChangeSeed(SeedForLevel(level));
}

double RandomService::NextDouble() {
  // 53 random bits, so every double of the grid in [0, 1) can come up and 1 never does.
  const std::uint64_t hi = random() >> 5;  // 27 bits
  const std::uint64_t lo = random() >> 6;  // 26 bits
  return static_cast<double>((hi << 26) | lo) * (1.0 / 9007199254740992.0);
}

bool RandomService::Bool(float chance) {
  return static_cast<float>(NextDouble()) < chance;
}

std::int32_t RandomService::Int() {
  return Int(0, std::numeric_limits<std::int32_t>::max());
}

std::int32_t RandomService::Int(std::int32_t maxValue) {
  return Int(0, maxValue);
}

std::int32_t RandomService::Int(std::int32_t minValue, std::int32_t maxValue) {
  if (maxValue <= minValue) return minValue;
  const double span = static_cast<double>(maxValue) - static_cast<double>(minValue);
  const auto offset = static_cast<std::int64_t>(NextDouble() * span);
  return static_cast<std::int32_t>(static_cast<std::int64_t>(minValue) + offset);
}

float RandomService::Float() {
  // Rounding a double just below 1 to float can give 1; keep the half-open range.
  const float f = static_cast<float>(NextDouble());
  return f < 1.0f ? f : std::nextafter(1.0f, 0.0f);
}

float RandomService::Float(float minValue, float maxValue) {
  return (maxValue - minValue) * static_cast<float>(NextDouble()) + minValue;
}
