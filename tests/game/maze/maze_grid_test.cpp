/*
 * Checks the maze grid without any scene objects: which cells share a wall, how neighbours are
 * listed, which wall ConnectCell opens and what shape a PrimMaze has. Most checks start from a
 * grid with every wall standing, so expected counts can be worked out from its size. Neighbouring
 * cells point at the same wall object, so a flag cleared through one cell is seen through the
 * other. The helpers in maze_walk read each way from both of its cells.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/core/log.h"
#include "game/maze/prim_maze.h"
#include "maze_walk.h"

namespace {

// A grid with every wall standing.
class PlainMaze : public Maze {
 public:
  using Maze::Maze;
  void PopulateMaze() override {}
};

}  // namespace

TEST(MazeGridTest, NeighboursShareOneWallObject) {
  PlainMaze m(2, 2);
  ASSERT_EQ(m.mazeCells.size(), 2u);
  ASSERT_EQ(m.mazeCells[0].size(), 2u);
  MazeCell& a = *m.Cell(0, 0);
  MazeCell& right = *m.Cell(0, 1);
  MazeCell& below = *m.Cell(1, 0);
  // Compares the pointers, so two separate walls with equal contents would fail.
  EXPECT_EQ(a.eastWall, right.westWall);
  EXPECT_EQ(a.southWall, below.northWall);
  EXPECT_EQ(m.Cell(0, 1)->southWall, m.Cell(1, 1)->northWall);
  EXPECT_EQ(m.Cell(1, 0)->eastWall, m.Cell(1, 1)->westWall);
  a.eastWall->exists = false;
  EXPECT_FALSE(right.westWall->exists);

  // Twelve distinct walls, all standing and undrawn, each of its side's type.
  std::set<const MazeWall*> walls;
  for (const auto& row : m.mazeCells) {
    for (const auto& cell : row) {
      for (const MazeWall* w : {cell->northWall.get(), cell->eastWall.get(), cell->southWall.get(),
                                cell->westWall.get()})
        walls.insert(w);
      EXPECT_EQ(cell->eastWall->wallType, MazeWallType::East);
      EXPECT_EQ(cell->southWall->wallType, MazeWallType::South);
    }
  }
  // Four cells have sixteen sides; the four inner walls are each shared by two, which leaves 16 -
  // 4 = 12 objects.
  EXPECT_EQ(walls.size(), 12u);
  // A shared wall keeps the type of the side it was made for.
  EXPECT_EQ(a.northWall->wallType, MazeWallType::North);
  EXPECT_EQ(a.westWall->wallType, MazeWallType::West);
  // This wall was made as the east side of cell 0,0, so it reports East even when read as the west
  // wall of cell 0,1.
  EXPECT_EQ(right.westWall->wallType, MazeWallType::East);
  for (const MazeWall* w : walls) {
    EXPECT_FALSE(w->drawn);
    EXPECT_EQ(w->exists, w != a.eastWall.get());
  }
  EXPECT_EQ(m.Cell(1, 1)->mazeCoordinate, (MazeCoordinate{1, 1}));
  // Coordinates off the grid give null; maze_walk::Open relies on this to treat a step over the
  // edge as closed.
  EXPECT_EQ(m.Cell(2, 0), nullptr);
  EXPECT_EQ(m.Cell(0, -1), nullptr);
}

TEST(MazeGridTest, AdjacentCellsComeAboveLeftBelowRight) {
  PlainMaze m(3, 3);
  const auto middle = m.GetAdjacentCells(*m.Cell(1, 1));
  ASSERT_EQ(middle.size(), 4u);
  EXPECT_EQ(middle[0], m.Cell(0, 1));
  EXPECT_EQ(middle[1], m.Cell(1, 0));
  EXPECT_EQ(middle[2], m.Cell(2, 1));
  EXPECT_EQ(middle[3], m.Cell(1, 2));
  const auto corner = m.GetAdjacentCells(*m.Cell(2, 2));
  // Neighbours off the grid are left out, not returned as null, so the list closes up to above,
  // then left.
  ASSERT_EQ(corner.size(), 2u);
  EXPECT_EQ(corner[0], m.Cell(1, 2));
  EXPECT_EQ(corner[1], m.Cell(2, 1));
}

TEST(MazeGridTest, ConnectCellOpensOnlyTheWallBetweenDirectNeighbours) {
  struct Case {
    const char* what;
    int fr, fc, tr, tc;
    int opened;  // -1: nothing; else the MazeWallType of `from` that opens
  };
  const Case cases[] = {
      {"above", 1, 1, 0, 1, 0},      {"right", 1, 1, 1, 2, 1},           {"below", 1, 1, 2, 1, 2},
      {"left", 1, 1, 1, 0, 3},       {"diagonal", 1, 1, 0, 0, -1},       {"itself", 1, 1, 1, 1, -1},
      {"two apart", 0, 0, 0, 2, -1}, {"diagonal below", 1, 1, 2, 2, -1},
  };
  for (const Case& c : cases) {
    // A fresh grid per case keeps one case's opening out of the next count.
    PlainMaze m(3, 3);
    Maze::ConnectCell(*m.Cell(c.fr, c.fc), *m.Cell(c.tr, c.tc));
    int open = 0;
    for (const auto& row : m.mazeCells)
      for (const auto& cell : row)
        for (const MazeWall* w : {cell->northWall.get(), cell->eastWall.get(),
                                  cell->southWall.get(), cell->westWall.get()})
          open += w->exists ? 0 : 1;
    const MazeCell& from = *m.Cell(c.fr, c.fc);
    if (c.opened < 0) {
      EXPECT_EQ(open, 0) << c.what;
      continue;
    }
    // Counted once from each of the two cells that share it.
    EXPECT_EQ(open, 2) << c.what;
    // In the order the case numbers use: 0 north, 1 east, 2 south, 3 west. The "right" case has
    // opened = 1, so walls[1], the east wall of cell 1,1, must be gone.
    const MazeWall* walls[] = {from.northWall.get(), from.eastWall.get(), from.southWall.get(),
                               from.westWall.get()};
    EXPECT_FALSE(walls[c.opened]->exists) << c.what;
    EXPECT_TRUE(maze_walk::Open(m, c.fr, c.fc, c.tr - c.fr, c.tc - c.fc)) << c.what;
  }
}

TEST(MazeGridTest, PrimMazeIsASpanningTreeWithItsEntryAndExitOpen) {
  // The entry is in the last column and the exit in the last row, so their opened walls lead off
  // the grid and add no way between cells.
  PrimMaze m(6, 9, {2, 8}, {5, 3});
  EXPECT_FALSE(m.Cell(2, 8)->eastWall->exists);
  EXPECT_FALSE(m.Cell(5, 3)->southWall->exists);
  const auto seen = maze_walk::Reachable(m, 2, 8);
  int reached = 0, ways = 0;
  for (int r = 0; r < m.rows; ++r) {
    for (int c = 0; c < m.cols; ++c) {
      reached += seen[r][c] ? 1 : 0;
      // Looks only right and down, so each way is counted once.
      ways += maze_walk::Open(m, r, c, 0, 1) + maze_walk::Open(m, r, c, 1, 0);
    }
  }
  // All 6 * 9 = 54 cells are reached through 53 ways, one fewer than the cells, which leaves none
  // over for a loop.
  EXPECT_EQ(reached, 54);
  EXPECT_EQ(ways, 53);  // a tree: no loops

  engine::LogCapture log;
  // Row 3 is one past the last row of this grid. The entry is valid, yet its wall stays up too.
  PrimMaze outside(3, 3, {0, 0}, {3, 0});
  EXPECT_TRUE(log.Contains("PrimMaze: the entry or exit lies outside"));
  EXPECT_TRUE(outside.Cell(0, 0)->eastWall->exists);
}
