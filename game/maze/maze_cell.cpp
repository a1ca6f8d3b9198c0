/*
 * Builds a cell from the walls handed to it and fills each gap with a new wall of that side's
 * type.
 */
#include "game/maze/maze_cell.h"

#include <utility>

namespace {

// A wall passed in keeps its own type: a neighbour's south wall stays South even as this cell's
// north wall.
std::shared_ptr<MazeWall> OrNew(std::shared_ptr<MazeWall> wall, MazeWallType type) {
  return wall ? std::move(wall) : std::make_shared<MazeWall>(type);
}

}  // namespace

MazeCell::MazeCell(MazeCoordinate coordinate, std::shared_ptr<MazeWall> north,
                   std::shared_ptr<MazeWall> east, std::shared_ptr<MazeWall> south,
                   std::shared_ptr<MazeWall> west)
    : northWall(OrNew(std::move(north), MazeWallType::North)),
      eastWall(OrNew(std::move(east), MazeWallType::East)),
      southWall(OrNew(std::move(south), MazeWallType::South)),
      westWall(OrNew(std::move(west), MazeWallType::West)),
      mazeCoordinate(coordinate) {}
