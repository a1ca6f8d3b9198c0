#pragma once
#include <cstdint>

// The older frame's enumerations.
enum class GameState : std::int32_t { None = 0, Menu = 1, Play = 2, GameOver = 3 };

enum class PlayerDataType : std::int32_t {
  FirstPlay = 0,
  MusicVol = 1,
  SFXVol = 2,
  HighestScore = 3,
  HighestLevel = 4,
  LevelPerformance = 5,
  LevelScore = 6,
  LevelScoreIncrement = 7,
  TotalValues = 8,  // a count, not a key
};

// Kept with the frame; nothing uses them.
enum class Direction : std::int32_t { Left = 0, Up = 1, Right = 2, Down = 3 };
enum class ButtonTypes : std::int32_t { NotDefined = 0, Previous = 1, Next = 2 };
