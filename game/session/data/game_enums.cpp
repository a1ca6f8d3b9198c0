/*
 * Turns enum values into text: each ToString overload hands its own name table to one shared,
 * bounds-checked lookup.
 */
#include "game/session/data/game_enums.h"

#include <array>
#include <cstddef>

namespace {
template <class E, std::size_t N>
std::string Name(E value, const std::array<const char*, N>& names, const char* enumName) {
  const auto i = static_cast<std::int32_t>(value);
  // Values outside the table fall through to the numeric form: SessionState 7 fails 7 < 5 and
  // gives "SessionState(7)".
  if (i >= 0 && static_cast<std::size_t>(i) < N) return names[static_cast<std::size_t>(i)];
  return std::string(enumName) + "(" + std::to_string(i) + ")";
}
}  // namespace

std::string ToString(SessionState state) {
  // Indexed by enumerator value, so the order must follow the enum's numbering, and the size must
  // grow with each added name.
  static constexpr std::array<const char*, 5> kNames = {"START", "COUNTDOWN", "PLAY",
                                                        "END_ANIMATION", "END"};
  return Name(state, kNames, "SessionState");
}

std::string ToString(CharacterState state) {
  static constexpr std::array<const char*, 9> kNames = {
      "Idle", "Hooking", "Swinging", "Flying", "Running", "Jumping", "Dead", "Battle", "Finished"};
  return Name(state, kNames, "CharacterState");
}

std::string ToString(GameElementType type) {
  static constexpr std::array<const char*, 8> kNames = {
      "PLAYER", "ENEMY", "CLONE", "MULRING", "STARTLINE", "FINISHLINE", "OBSTACLE", "ENVIRONMENT"};
  return Name(type, kNames, "GameElementType");
}
