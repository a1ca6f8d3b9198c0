#pragma once
#include "game/maze/maze.h"

// A maze grown by the randomized Prim algorithm from the entry cell (opened to the east)
// over the whole grid, with the exit cell opened to the south.
class PrimMaze : public Maze {
 public:
  PrimMaze(int rows, int cols, MazeCoordinate entry, MazeCoordinate exit);

  void PopulateMaze() override;

  MazeCoordinate entryCoordinate;
  MazeCoordinate exitCoordinate;
};
