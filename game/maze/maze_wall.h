#pragma once
#include "game/maze/maze_wall_type.h"

// One wall, shared by the two cells on either side of it. `drawn` keeps a shared wall from
// being built twice.
class MazeWall {
 public:
  explicit MazeWall(MazeWallType type) : wallType(type) {}

  MazeWallType wallType;
  bool exists = true;
  bool drawn = false;
};
