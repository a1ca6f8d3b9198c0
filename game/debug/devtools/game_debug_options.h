#pragma once
#include <functional>

class GameData;

// The game's own entries of the debug options panel: "SetLevel" (category "Player") jumps to
// a level, "SetSensitivity" (category "Input", 1 to 2) tunes the steering input. Both read and
// write the game data directly and hold no state of their own.
class GameDebugOptions {
 public:
  GameDebugOptions() = delete;

  // `data` answers the running game's data, or nullptr when there is none (the options then
  // read 0 and ignore writes). Without it, the data of Main's instance.
  static void Register(std::function<GameData*()> data = {});

  // Sets the player's level (which announces UPDATE_LEVEL), then ends the running play.
  static void SetLevel(GameData& data, int level);
  static void SetSensitivity(GameData& data, float value);
};
