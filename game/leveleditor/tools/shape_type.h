#pragma once
#include <cstdint>

// The block shapes LevelCreatorTools builds.
enum class ShapeType : std::int32_t {
  Triangle = 0,
  Grid = 1,
  Steps = 2,
  Arc = 3,
};
