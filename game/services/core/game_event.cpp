/*
 * Names an event for text output by using its numeric value as an index into kNames, whose order
 * must therefore follow the enum.
 */
#include "game/services/core/game_event.h"

#include <array>

std::string ToString(GameEvent e) {
  static constexpr std::array<const char*, 14> kNames = {
      "STATE_CHANGED",     "FEVER_UPDATED",      "POWER_MODE_START", "POWER_MODE_STOP",
      "UPDATE_LEVEL",      "UPDATE_PLAYER_RANK", "UPDATE_PROGRESS",  "UPDATE_SOFTCURRENCY",
      "UPDATE_KILLCOUNT",  "UPDATE_COMBOCOUNT",  "UPDATE_BOOST",     "UPDATE_LEVELATTEMPT",
      "HOME_BUTTON_CLICK", "RESUME_BUTTON_CLICK"};
  const auto i = static_cast<std::int32_t>(e);
  // Values outside 0 to 13 keep their number: 14 gives "GameEvent(14)".
  if (i >= 0 && i < static_cast<std::int32_t>(kNames.size())) return kNames[i];
  return "GameEvent(" + std::to_string(i) + ")";
}
