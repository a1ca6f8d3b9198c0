#pragma once
#include <vector>

#include "game/maze/maze.h"

// A maze with a fixed open corridor down its east edge (a passage `passageWidth` wide from
// the top edge for `passageLength` rows, then a hall `hallWidth` wide for `hallLength` rows),
// the rest grown by the randomized Prim algorithm from a seed cell west of the hall, an exit
// on the bottom row, and the whole grid then mirrored to twice its width, so the corridor
// runs down the middle.
class TapasMaze : public Maze {
 public:
  TapasMaze(int rows, int cols, int passageLength, int passageWidth, int hallLength, int hallWidth);

  // Whether a rows x cols grid holds the corridor and the seed cell.
  static bool Fits(int rows, int cols, int passageLength, int passageWidth, int hallLength,
                   int hallWidth);

  void PopulateMaze() override;

  int passageLength;
  int passageWidth;
  int hallLength;
  int hallWidth;
  std::vector<MazeCell*> filteredCells;
  std::vector<MazeCell*> possibleSeedCells;

 private:
  void PopulateMazeConditions();
  void MirrorMaze();
};
