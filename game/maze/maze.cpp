/*
 * Builds the cell grid that mazes are carved from and supplies the growing loop for subclasses.
 * Neighbouring cells hold the same wall object, so opening it from one side opens it for both.
 * GrowMaze follows each cell's state in a separate list of marks and calls ConnectCell to open
 * passages.
 */
#include "game/maze/maze.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/math/random.h"

namespace {

// A negative size would become a huge one when cast to std::size_t in PopulateMazeGrid.
int NonNegative(int n, const char* what) {
  if (n >= 0) return n;
  engine::Log::Error(std::string("Maze: ") + what + " " + std::to_string(n) +
                     " is negative; using 0");
  return 0;
}

}  // namespace

// this-> picks the corrected members over the parameters of the same name. They are ready in time
// because rows and cols are declared before mazeCells.
Maze::Maze(int rows, int cols)
    : rows(NonNegative(rows, "rows")),
      cols(NonNegative(cols, "cols")),
      mazeCells(PopulateMazeGrid(this->rows, this->cols)) {}

MazeGrid Maze::PopulateMazeGrid(int rows, int cols) {
  MazeGrid grid(static_cast<std::size_t>(rows));
  for (int r = 0; r < rows; ++r) {
    auto& row = grid[static_cast<std::size_t>(r)];
    row.reserve(static_cast<std::size_t>(cols));
    for (int c = 0; c < cols; ++c) {
      // Row by row, left to right, the cells above and to the left already exist. Cell (1,1) gets
      // the south wall of (0,1) and the east wall of (1,0); edge cells pass null.
      auto north =
          r > 0 ? grid[static_cast<std::size_t>(r - 1)][static_cast<std::size_t>(c)]->southWall
                : nullptr;
      auto west = c > 0 ? row.back()->eastWall : nullptr;
      row.push_back(
          std::make_shared<MazeCell>(MazeCoordinate{r, c}, north, nullptr, nullptr, west));
    }
  }
  return grid;
}

MazeCell* Maze::Cell(int row, int col) const {
  if (row < 0 || col < 0 || row >= static_cast<int>(mazeCells.size())) return nullptr;
  const auto& cells = mazeCells[static_cast<std::size_t>(row)];
  if (col >= static_cast<int>(cells.size())) return nullptr;
  return cells[static_cast<std::size_t>(col)].get();
}

std::vector<MazeCell*> Maze::GetAdjacentCells(const MazeCell& cell) const {
  const int r = cell.mazeCoordinate.Row(), c = cell.mazeCoordinate.Col();
  std::vector<MazeCell*> out;
  out.reserve(4);
  for (MazeCell* n : {Cell(r - 1, c), Cell(r, c - 1), Cell(r + 1, c), Cell(r, c + 1)})
    if (n) out.push_back(n);
  return out;
}

void Maze::ConnectCell(MazeCell& from, const MazeCell& to) {
  const int dr = to.mazeCoordinate.Row() - from.mazeCoordinate.Row();
  const int dc = to.mazeCoordinate.Col() - from.mazeCoordinate.Col();
  // Row numbers grow southwards, so a difference of -1 means that the other cell is to the north.
  if (dr == -1 && dc == 0)
    from.northWall->exists = false;
  else if (dr == 1 && dc == 0)
    from.southWall->exists = false;
  else if (dr == 0 && dc == -1)
    from.westWall->exists = false;
  else if (dr == 0 && dc == 1)
    from.eastWall->exists = false;
}

// Needs rows * cols marks and a cell of this maze: with 5 columns, cell (2,3) is entry 13.
Maze::Mark& Maze::MarkOf(std::vector<Mark>& marks, const MazeCell& cell) const {
  return marks[static_cast<std::size_t>(cell.mazeCoordinate.Row()) *
                   static_cast<std::size_t>(cols) +
               static_cast<std::size_t>(cell.mazeCoordinate.Col())];
}

// The caller supplies the starting frontier, marked Frontier so that no cell is queued twice.
void Maze::GrowMaze(std::vector<MazeCell*>& frontier, std::vector<Mark>& marks) {
  engine::Random& random = engine::Random::Global();
  std::vector<MazeCell*> inMaze;
  while (!frontier.empty()) {
    const auto pick = static_cast<std::size_t>(random.Range(0, static_cast<int>(frontier.size())));
    MazeCell* f = frontier[pick];
    const std::vector<MazeCell*> adjacent = GetAdjacentCells(*f);
    inMaze.clear();
    for (MazeCell* a : adjacent)
      if (MarkOf(marks, *a) == Mark::InMaze) inMaze.push_back(a);
    // The first cell of a new maze has no neighbour in it yet and joins without opening a wall.
    if (!inMaze.empty())
      ConnectCell(
          *f, *inMaze[static_cast<std::size_t>(random.Range(0, static_cast<int>(inMaze.size())))]);
    // The frontier keeps its order, so a seed repeats the same maze.
    frontier.erase(frontier.begin() + static_cast<std::ptrdiff_t>(pick));
    MarkOf(marks, *f) = Mark::InMaze;
    for (MazeCell* a : adjacent) {
      Mark& m = MarkOf(marks, *a);
      // Only free cells are queued, which keeps excluded cells out and stops a cell from entering
      // the frontier twice.
      if (m != Mark::Free) continue;
      m = Mark::Frontier;
      frontier.push_back(a);
    }
  }
}
