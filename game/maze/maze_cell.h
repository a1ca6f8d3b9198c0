#pragma once
#include <memory>

#include "game/maze/maze_coordinate.h"
#include "game/maze/maze_wall.h"

// A grid cell and its four walls; a wall passed in is shared with the neighbour it came from,
// the others are made here, standing.
class MazeCell {
 public:
  explicit MazeCell(MazeCoordinate coordinate, std::shared_ptr<MazeWall> north = nullptr,
                    std::shared_ptr<MazeWall> east = nullptr,
                    std::shared_ptr<MazeWall> south = nullptr,
                    std::shared_ptr<MazeWall> west = nullptr);

  std::shared_ptr<MazeWall> northWall;
  std::shared_ptr<MazeWall> eastWall;
  std::shared_ptr<MazeWall> southWall;
  std::shared_ptr<MazeWall> westWall;
  MazeCoordinate mazeCoordinate;
};
