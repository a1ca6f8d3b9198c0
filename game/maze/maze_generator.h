#pragma once
#include <memory>

#include "game/maze/maze.h"

class MazeGenerator {
 public:
  // A TapasMaze of rows x cols before mirroring (passage 3 x 1, hall 5 x 2): rows x 2 cols
  // cells. Null, with a logged error, when the grid is too small for the corridor.
  static std::shared_ptr<Maze> CreateMaze(int rows, int cols);
};
