#pragma once
#include <memory>
#include <vector>

#include "game/maze/maze_cell.h"

using MazeGrid = std::vector<std::vector<std::shared_ptr<MazeCell>>>;

// A rows x cols grid of cells indexed [row][col], neighbours sharing the wall between them,
// every wall standing until a subclass carves passages in PopulateMaze.
class Maze {
 public:
  Maze(int rows, int cols);
  virtual ~Maze() = default;
  Maze(const Maze&) = delete;
  Maze& operator=(const Maze&) = delete;

  // The cell at [row][col]; null outside the grid.
  MazeCell* Cell(int row, int col) const;
  // The cells above, to the left, below and to the right, in that order, those inside the grid.
  std::vector<MazeCell*> GetAdjacentCells(const MazeCell& cell) const;
  // Opens the wall between two direct neighbours (for both, as they share it); anything else
  // is left alone.
  static void ConnectCell(MazeCell& from, const MazeCell& to);

  virtual void PopulateMaze() = 0;

  int rows;
  int cols;
  MazeGrid mazeCells;

 protected:
  // A fresh grid: each cell takes its north wall from the cell above and its west wall from
  // the cell to its left.
  static MazeGrid PopulateMazeGrid(int rows, int cols);

  // Where each cell stands while a maze grows, indexed by row * cols + col.
  enum class Mark : unsigned char { Free, InMaze, Frontier, Excluded };
  // The randomized Prim loop: while the frontier lasts, a random frontier cell joins the maze
  // through a random neighbour already in it, and its free neighbours join the frontier.
  void GrowMaze(std::vector<MazeCell*>& frontier, std::vector<Mark>& marks);
  Mark& MarkOf(std::vector<Mark>& marks, const MazeCell& cell) const;
};
