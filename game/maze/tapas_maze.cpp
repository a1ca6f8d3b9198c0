/*
 * Builds the corridor maze in three steps that must run in order. The corridor and seed cells are
 * collected first, then the corridor is opened and the rest grown around it, and finally the grid
 * is doubled by reflection. The first two steps work on the original width; the last one changes
 * `cols`. The steps share the raw cell pointers in filteredCells and possibleSeedCells, while the
 * grid owns the cells.
 */
#include "game/maze/tapas_maze.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/math/random.h"

TapasMaze::TapasMaze(int rows, int cols, int passageLength, int passageWidth, int hallLength,
                     int hallWidth)
    : Maze(rows, cols),
      passageLength(passageLength),
      passageWidth(passageWidth),
      hallLength(hallLength),
      hallWidth(hallWidth) {
  // A grid that fails here also skips the mirroring, so it keeps its single width.
  if (!Fits(this->rows, this->cols, passageLength, passageWidth, hallLength, hallWidth)) {
    engine::Log::Error("TapasMaze: a " + std::to_string(this->rows) + " x " +
                       std::to_string(this->cols) + " grid cannot hold a passage of " +
                       std::to_string(passageLength) + " x " + std::to_string(passageWidth) +
                       " and a hall of " + std::to_string(hallLength) + " x " +
                       std::to_string(hallWidth) +
                       " with a cell west of it; the maze stays "
                       "uncarved");
    return;
  }
  PopulateMazeConditions();
  PopulateMaze();
  MirrorMaze();
}

bool TapasMaze::Fits(int rows, int cols, int passageLength, int passageWidth, int hallLength,
                     int hallWidth) {
  // For 20 x 11 with passage 3 x 1 and hall 5 x 2: 3 <= 11, 8 <= 20 and 4 < 20. The last test
  // keeps the seed's row, passageLength + 1, inside the grid even when the hall has one row.
  return passageLength >= 0 && passageWidth >= 0 && hallLength >= 1 && hallWidth >= 1 &&
         passageWidth <= cols && hallWidth + 1 <= cols && passageLength + hallLength <= rows &&
         passageLength + 1 < rows;
}

// Columns count back from the east edge. With 11 columns, a 3 x 1 passage and a 5 x 2 hall, the
// passage takes column 10 in rows 0 to 2, the hall columns 10 and 9 in rows 3 to 7, and the seed
// is row 4, column 8.
void TapasMaze::PopulateMazeConditions() {
  const int c = cols;
  for (int i = 0; i < passageLength; ++i)
    for (int j = 0; j < passageWidth; ++j) filteredCells.push_back(Cell(i, c - 1 - j));
  for (int i = 0; i < hallLength; ++i) {
    for (int j = 0; j < hallWidth; ++j) {
      filteredCells.push_back(Cell(passageLength + i, c - 1 - j));
      // Every hall row offers the same cell: the one west of the hall's second row.
      if (j == hallWidth - 1 && c - 1 - hallWidth >= 0)
        possibleSeedCells.push_back(Cell(passageLength + 1, c - 1 - hallWidth));
    }
  }
}

void TapasMaze::PopulateMaze() {
  if (possibleSeedCells.empty()) {
    engine::Log::Error("TapasMaze: no seed cell west of the hall; nothing to carve");
    return;
  }
  engine::Random& random = engine::Random::Global();
  const int lastHallRow = passageLength + hallLength - 1;
  std::vector<Mark> marks(static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols),
                          Mark::Free);
  for (MazeCell* cell : filteredCells) {
    // This also opens the outer wall of the last column, which joins the two halves once the grid
    // is mirrored.
    cell->eastWall->exists = false;
    // The last hall row keeps its south wall, so the hall is closed at the bottom.
    if (cell->mazeCoordinate.Row() < lastHallRow) cell->southWall->exists = false;
    if (cell->mazeCoordinate.Row() == 0) cell->northWall->exists = false;
    MarkOf(marks, *cell) = Mark::Excluded;
  }

  // All entries are the same cell, so the draw cannot change the seed, though it still uses up a
  // random number.
  MazeCell* seed = possibleSeedCells[static_cast<std::size_t>(
      random.Range(0, static_cast<int>(possibleSeedCells.size())))];
  seed->eastWall->exists = false;
  MarkOf(marks, *seed) = Mark::InMaze;

  std::vector<MazeCell*> frontier;
  for (MazeCell* a : GetAdjacentCells(*seed)) {
    // The corridor cells are already Excluded, which keeps the hall cell beside the seed out of
    // the frontier.
    if (MarkOf(marks, *a) != Mark::Free) continue;
    MarkOf(marks, *a) = Mark::Frontier;
    frontier.push_back(a);
  }
  GrowMaze(frontier, marks);

  // Taken from the western half before mirroring: with 11 columns, 0 to 4. The reflection adds a
  // second exit, so column 4 is matched by column 17.
  const int exitCol = random.Range(0, cols / 2);
  Cell(rows - 1, exitCol)->southWall->exists = false;
}

void TapasMaze::MirrorMaze() {
  const int c = cols;
  MazeGrid fresh = PopulateMazeGrid(rows, c);
  MazeGrid mirrored(static_cast<std::size_t>(rows));
  for (int r = 0; r < rows; ++r) {
    auto& out = mirrored[static_cast<std::size_t>(r)];
    auto& carved = mazeCells[static_cast<std::size_t>(r)];
    out.reserve(static_cast<std::size_t>(2 * c));
    // The left half keeps the same cell objects, so the pointers in filteredCells and
    // possibleSeedCells stay valid.
    out.insert(out.end(), carved.begin(), carved.end());
    for (int k = 0; k < c; ++k) {
      std::shared_ptr<MazeCell> cell =
          fresh[static_cast<std::size_t>(r)][static_cast<std::size_t>(k)];
      // Reads the row backwards: with c = 11, k = 0 copies column 10 into column 11, and k = 10
      // copies column 0 into column 21.
      const MazeCell& source = *carved[static_cast<std::size_t>(c - 1 - k)];
      // A reflection swaps east and west; north and south stay as they are.
      cell->eastWall->exists = source.westWall->exists;
      cell->westWall->exists = source.eastWall->exists;
      cell->northWall->exists = source.northWall->exists;
      cell->southWall->exists = source.southWall->exists;
      // The cell's coordinate names the place it now has.
      cell->mazeCoordinate = {r, c + k};
      out.push_back(std::move(cell));
    }
  }
  cols = 2 * c;
  mazeCells = std::move(mirrored);
}
