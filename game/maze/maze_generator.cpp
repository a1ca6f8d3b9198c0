/*
 * Makes the corridor maze with one fixed set of corridor sizes, after checking that the requested
 * grid can hold it.
 */
#include "game/maze/maze_generator.h"

#include "engine/core/log.h"
#include "game/maze/tapas_maze.h"

namespace {
// The smallest grid follows from these: 3 + 5 = 8 rows, and 2 + 1 = 3 columns for hall and seed.
constexpr int kPassageLength = 3, kPassageWidth = 1, kHallLength = 5, kHallWidth = 2;
}

std::shared_ptr<Maze> MazeGenerator::CreateMaze(int rows, int cols) {
  if (!TapasMaze::Fits(rows, cols, kPassageLength, kPassageWidth, kHallLength, kHallWidth)) {
    engine::Log::Error("MazeGenerator: a " + std::to_string(rows) + " x " + std::to_string(cols) +
                       " maze is too small for its corridor (at least 8 x 3)");
    return nullptr;
  }
  return std::make_shared<TapasMaze>(rows, cols, kPassageLength, kPassageWidth, kHallLength,
                                     kHallWidth);
}
