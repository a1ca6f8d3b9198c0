#pragma once
#include <cstdint>

// Block layout of an obstacle.
enum class ObstacleType : std::int32_t {
  Square3x3 = 0,
  Cube2x2x2 = 1,
  Sphere2 = 2,
};

// How an obstacle moves; data for content and tools, the game never moves an obstacle.
enum class ObstacleMovementType : std::int32_t {
  Static = 0,
  Oscillation = 1,
  Rotation = 2,
  Dynamic = 3,
};

// Kinds of box a level can hold.
enum class BoxType : std::int32_t {
  Normal = 0,
  TNT = 1,
  Powerup = 2,
};
