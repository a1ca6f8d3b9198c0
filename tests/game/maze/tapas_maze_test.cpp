#include <gtest/gtest.h>

#include <set>

#include "engine/core/log.h"
#include "engine/math/random.h"
#include "game/maze/maze_generator.h"
#include "game/maze/tapas_maze.h"
#include "maze_walk.h"

namespace {

using Grid = std::vector<std::vector<bool>>;

// Corridor cells of the mirrored 20 x 22 maze: rows 0-2 in the two seam columns, rows 3-7
// two cells wide on each side of the seam.
bool InCorridor(int r, int c) {
  if (r <= 2) return c == 10 || c == 11;
  if (r <= 7) return c >= 9 && c <= 12;
  return false;
}

// A signature of every wall flag, to compare mazes.
std::vector<bool> Walls(const Maze& m) {
  std::vector<bool> out;
  for (const auto& row : m.mazeCells)
    for (const auto& cell : row)
      for (const MazeWall* w : {cell->northWall.get(), cell->eastWall.get(), cell->southWall.get(),
                                cell->westWall.get()})
        out.push_back(w->exists);
  return out;
}

class TapasMazeTest : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    engine::Random::Global().Seed(static_cast<std::uint64_t>(GetParam()));
    maze = MazeGenerator::CreateMaze(20, 11);
    ASSERT_NE(maze, nullptr);
  }
  std::shared_ptr<Maze> maze;
};

}  // namespace

TEST_P(TapasMazeTest, MirroredTo22ColumnsWithTheCorridorDownTheMiddle) {
  const Maze& m = *maze;
  ASSERT_EQ(m.rows, 20);
  ASSERT_EQ(m.cols, 22);
  ASSERT_EQ(m.mazeCells.size(), 20u);
  for (int r = 0; r < 20; ++r) {
    ASSERT_EQ(m.mazeCells[r].size(), 22u);
    for (int c = 0; c < 22; ++c) EXPECT_EQ(m.Cell(r, c)->mazeCoordinate, (MazeCoordinate{r, c}));
  }
  const auto& tapas = static_cast<const TapasMaze&>(m);
  EXPECT_EQ(tapas.filteredCells.size(), 13u);
  EXPECT_EQ(tapas.possibleSeedCells.size(), 5u);
  for (const MazeCell* s : tapas.possibleSeedCells) EXPECT_EQ(s, m.Cell(4, 8));

  // Corridor cells have no wall between each other and the top is open on both halves.
  for (int r = 0; r < 20; ++r) {
    for (int c = 0; c < 22; ++c) {
      if (!InCorridor(r, c)) continue;
      if (InCorridor(r, c + 1)) {
        EXPECT_TRUE(maze_walk::Open(m, r, c, 0, 1)) << r << "," << c;
      }
      if (InCorridor(r + 1, c)) {
        EXPECT_TRUE(maze_walk::Open(m, r, c, 1, 0)) << r << "," << c;
      }
    }
  }
  EXPECT_FALSE(m.Cell(0, 10)->northWall->exists);
  EXPECT_FALSE(m.Cell(0, 11)->northWall->exists);
  // The hall ends at row 7: its floor stays walled.
  for (int c = 9; c <= 12; ++c) EXPECT_TRUE(m.Cell(7, c)->southWall->exists) << c;
  // Halves mirror each other wall for wall.
  for (int r = 0; r < 20; ++r) {
    for (int k = 0; k < 11; ++k) {
      const MazeCell& left = *m.Cell(r, 10 - k);
      const MazeCell& right = *m.Cell(r, 11 + k);
      EXPECT_EQ(right.eastWall->exists, left.westWall->exists);
      EXPECT_EQ(right.westWall->exists, left.eastWall->exists);
      EXPECT_EQ(right.northWall->exists, left.northWall->exists);
      EXPECT_EQ(right.southWall->exists, left.southWall->exists);
    }
  }
  // The seam has two wall objects per row, one for each side.
  for (int r = 0; r < 20; ++r) EXPECT_NE(m.Cell(r, 10)->eastWall, m.Cell(r, 11)->westWall);
}

TEST_P(TapasMazeTest, EveryCellIsReachableFromTheHallThroughATree) {
  const Maze& m = *maze;
  const Grid seen = maze_walk::Reachable(m, 5, 10);
  int ways = 0, corridorWays = 0, mazeToCorridor = 0;
  for (int r = 0; r < 20; ++r) {
    for (int c = 0; c < 22; ++c) {
      EXPECT_TRUE(seen[r][c]) << "cell " << r << "," << c << " cannot be reached";
      for (const auto& [dr, dc] : {std::pair{0, 1}, std::pair{1, 0}}) {
        if (!maze_walk::Open(m, r, c, dr, dc)) continue;
        const bool a = InCorridor(r, c), b = InCorridor(r + dr, c + dc);
        if (a && b)
          ++corridorWays;
        else if (a != b)
          ++mazeToCorridor;
        else
          ++ways;
      }
    }
  }
  // Each half's 207 maze cells are joined by 206 ways (no loops), and each half meets the
  // corridor only at its seed, west of the hall's second row.
  EXPECT_EQ(ways, 2 * 206);
  EXPECT_EQ(mazeToCorridor, 2);
  EXPECT_TRUE(maze_walk::Open(m, 4, 8, 0, 1));
  EXPECT_TRUE(maze_walk::Open(m, 4, 13, 0, -1));
}

TEST_P(TapasMazeTest, TheExitsSitAtMirroredColumnsOfTheBottomRow) {
  const Maze& m = *maze;
  std::vector<int> exits;
  for (int c = 0; c < 22; ++c)
    if (!m.Cell(19, c)->southWall->exists) exits.push_back(c);
  ASSERT_EQ(exits.size(), 2u);
  EXPECT_LT(exits[0], 5);
  EXPECT_EQ(exits[1], 21 - exits[0]);
  // Nothing else on the border is open but the corridor's top.
  int open = 0;
  for (int c = 0; c < 22; ++c) open += !m.Cell(0, c)->northWall->exists;
  for (int r = 0; r < 20; ++r)
    open += !m.Cell(r, 0)->westWall->exists + !m.Cell(r, 21)->eastWall->exists;
  EXPECT_EQ(open, 2);
}

INSTANTIATE_TEST_SUITE_P(Seeds, TapasMazeTest, ::testing::Values(1, 3, 4, 99));

TEST(TapasMazeSeedTest, TheSameSeedBuildsTheSameMaze) {
  std::vector<std::vector<bool>> built;
  for (const int seed : {3, 3, 4}) {
    engine::Random::Global().Seed(static_cast<std::uint64_t>(seed));
    built.push_back(Walls(*MazeGenerator::CreateMaze(20, 11)));
  }
  EXPECT_EQ(built[0], built[1]);
  EXPECT_NE(built[0], built[2]);
}

TEST(TapasMazeSeedTest, GridsTooSmallForTheCorridorAreRefused) {
  engine::LogCapture log;
  for (const auto& [rows, cols] :
       {std::pair{7, 11}, std::pair{20, 2}, std::pair{0, 0}, std::pair{-3, 11}}) {
    EXPECT_EQ(MazeGenerator::CreateMaze(rows, cols), nullptr) << rows << " x " << cols;
  }
  EXPECT_TRUE(log.Contains("too small for its corridor"));
  EXPECT_NE(MazeGenerator::CreateMaze(8, 3), nullptr);  // the smallest that fits

  log.Clear();
  TapasMaze narrow(10, 2, 3, 1, 5, 2);
  EXPECT_TRUE(log.Contains("TapasMaze: a 10 x 2 grid cannot hold"));
  EXPECT_EQ(narrow.cols, 2);  // left as the plain grid, every wall standing
  for (const bool w : Walls(narrow)) EXPECT_TRUE(w);
}
