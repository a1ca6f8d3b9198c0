/*
 * Carves the whole maze during construction, starting at the entry and leaving the growth to the
 * base class's GrowMaze.
 */
#include "game/maze/prim_maze.h"

#include "engine/core/log.h"

PrimMaze::PrimMaze(int rows, int cols, MazeCoordinate entry, MazeCoordinate exit)
    : Maze(rows, cols), entryCoordinate(entry), exitCoordinate(exit) {
  PopulateMaze();
}

void PrimMaze::PopulateMaze() {
  MazeCell* entry = Cell(entryCoordinate.Row(), entryCoordinate.Col());
  MazeCell* exit = Cell(exitCoordinate.Row(), exitCoordinate.Col());
  // Checked before any wall is opened, so a bad coordinate leaves the grid untouched.
  if (!entry || !exit) {
    engine::Log::Error("PrimMaze: the entry or exit lies outside the " + std::to_string(rows) +
                       " x " + std::to_string(cols) + " grid; the maze stays uncarved");
    return;
  }
  std::vector<Mark> marks(static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols),
                          Mark::Free);
  entry->eastWall->exists = false;
  MarkOf(marks, *entry) = Mark::InMaze;
  std::vector<MazeCell*> frontier = GetAdjacentCells(*entry);
  // The entry's neighbours must carry the Frontier mark before GrowMaze runs, because the list and
  // the marks describe the same state.
  for (MazeCell* f : frontier) MarkOf(marks, *f) = Mark::Frontier;
  GrowMaze(frontier, marks);
  exit->southWall->exists = false;
}
