/*
 * Turns a state into text by using its number as a table index.
 */
#include "game/views/animation/player_animation_state.h"

#include <array>

std::string ToString(PlayerAnimationState state) {
  // Order must follow the enumerator values: 4 picks "Boost".
  static constexpr std::array<const char*, kPlayerAnimationStateCount> kNames = {
      "Idle", "Run", "Aim", "Throw", "Boost", "Win", "Lose", "Stumble", "FastRun", "Fly"};
  const auto i = static_cast<std::int32_t>(state);
  if (i < 0 || i >= kPlayerAnimationStateCount) return std::to_string(i);
  return kNames[static_cast<std::size_t>(i)];
}
