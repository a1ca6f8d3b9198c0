#pragma once

// A cell's place in a maze grid: row 0 is the north edge, columns grow eastward.
struct MazeCoordinate {
  int row = 0;
  int col = 0;

  int Row() const { return row; }
  int Col() const { return col; }

  bool operator==(const MazeCoordinate&) const = default;
};
