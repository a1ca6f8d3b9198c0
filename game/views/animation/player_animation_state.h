#pragma once
#include <cstdint>
#include <string>

enum class PlayerAnimationState : std::int32_t {
  Idle = 0,
  Run = 1,
  Aim = 2,
  Throw = 3,
  Boost = 4,
  Win = 5,
  Lose = 6,
  Stumble = 7,
  FastRun = 8,
  Fly = 9,
};
inline constexpr int kPlayerAnimationStateCount = 10;

// The enumerator's name ("Boost"); the number for a value outside the enumeration.
std::string ToString(PlayerAnimationState state);
