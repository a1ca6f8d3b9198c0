#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <queue>
#include <set>
#include <tuple>

#include "app_run.h"

namespace {
using nlohmann::json;

const json* Child(const json& node, const std::string& name) {
  for (const json& c : node["children"])
    if (c["name"] == name) return &c;
  return nullptr;
}

json ReadJson(const std::string& path) {
  std::ifstream in(path);
  return json::parse(in, nullptr, false);
}

// The maze as the dump shows it: cells on a 2-unit grid (rows toward -z), walls found from
// their positions. Checks each cell has one floor, no wall is built twice, and every cell is
// reachable from the hall; returns the open sides of the outer border.
struct DumpedMaze {
  int cells = 0;
  std::set<std::tuple<int, int, char>> walls;  // (row, col, side), side in "NESW"
  int duplicates = 0;
  std::vector<std::string> faults;

  explicit DumpedMaze(const json& maze) {
    std::set<std::tuple<long, long, long>> places;
    for (const json& cell : maze["children"]) {
      if (cell["name"] != "Cell") continue;
      ++cells;
      const int col = static_cast<int>(std::lround(cell["position"][0].get<double>() / 2.0));
      const int row = static_cast<int>(std::lround(-cell["position"][2].get<double>() / 2.0));
      int floors = 0;
      for (const json& part : cell["children"]) {
        if (part["name"] == "Floor") {
          ++floors;
          continue;
        }
        const double x = part["localPosition"][0], z = part["localPosition"][2];
        const char side = x > 0.5 ? 'E' : x < -0.5 ? 'W' : z > 0.5 ? 'N' : 'S';
        walls.insert({row, col, side});
        const auto key = std::make_tuple(std::lround(part["position"][0].get<double>() * 100),
                                         std::lround(part["position"][1].get<double>() * 100),
                                         std::lround(part["position"][2].get<double>() * 100));
        if (!places.insert(key).second) ++duplicates;
      }
      if (floors != 1) faults.push_back("cell " + std::to_string(row) + "," + std::to_string(col));
    }
  }

  // A wall stands between two neighbours when either of them built one on that side.
  bool Blocked(int r, int c, int dr, int dc) const {
    const char here = dr < 0 ? 'N' : dr > 0 ? 'S' : dc < 0 ? 'W' : 'E';
    const char there = dr < 0 ? 'S' : dr > 0 ? 'N' : dc < 0 ? 'E' : 'W';
    return walls.count({r, c, here}) || walls.count({r + dr, c + dc, there});
  }

  int ReachableFrom(int r0, int c0) const {
    std::set<std::pair<int, int>> seen{{r0, c0}};
    std::queue<std::pair<int, int>> todo;
    todo.push({r0, c0});
    while (!todo.empty()) {
      const auto [r, c] = todo.front();
      todo.pop();
      for (const auto& [dr, dc] :
           {std::pair{-1, 0}, std::pair{1, 0}, std::pair{0, -1}, std::pair{0, 1}}) {
        const int nr = r + dr, nc = c + dc;
        if (nr < 0 || nc < 0 || nr >= 20 || nc >= 22 || Blocked(r, c, dr, dc)) continue;
        if (seen.insert({nr, nc}).second) todo.push({nr, nc});
      }
    }
    return static_cast<int>(seen.size());
  }
};

struct MazeRun {
  scenario::Run run;
  json dump;
  const json* maze = nullptr;
};

MazeRun RunMaze(const std::string& name, const std::string& args) {
  MazeRun out;
  const std::string dir = scenario::TempDir(name + "_dump");
  out.run = scenario::RunApp(name, "--scene Maze " + args + " --dump '" + dir + "/maze.json'");
  out.dump = ReadJson(dir + "/maze.json");
  if (out.dump.contains("roots") && !out.dump["roots"].empty())
    out.maze = Child(out.dump["roots"][0], "Maze");
  return out;
}

// Two seeds, two valid mazes; the same seed again (with the walker walked into a wall on the
// way), the same maze.
TEST(MazeScene, EachSeedBuildsOneValidMazeAndTheWalkerStopsAtWalls) {
  const MazeRun three = RunMaze("maze3", "--seed 3 --frames 2");
  const MazeRun four = RunMaze("maze4", "--seed 4 --frames 2");
  const std::string dir = scenario::TempDir("maze_walk");
  const std::string walk = scenario::WriteFile(
      dir, "walk.json",
      R"([{"frame":1,"type":"keydown","key":"s"},{"frame":200,"type":"keyup","key":"s"}])");
  const MazeRun again =
      RunMaze("maze3b", "--seed 3 --frames 240 --watch Walker --input '" + walk + "'");
  for (const MazeRun* m : {&three, &four, &again}) {
    ASSERT_EQ(m->run.exitStatus, 0);
    ASSERT_NE(m->maze, nullptr);
  }
  EXPECT_EQ(*three.maze, *again.maze);
  EXPECT_NE(*three.maze, *four.maze);

  for (const MazeRun* m : {&three, &four}) {
    const DumpedMaze maze(*m->maze);
    EXPECT_EQ(maze.cells, 440);
    EXPECT_TRUE(maze.faults.empty()) << maze.faults.front();
    EXPECT_EQ(maze.duplicates, 0);
    EXPECT_EQ(maze.ReachableFrom(5, 10), 440);
    // The border is closed but for the corridor's top and one exit at mirrored columns.
    std::vector<int> exits;
    for (int c = 0; c < 22; ++c) {
      EXPECT_EQ(maze.Blocked(0, c, -1, 0), c != 10 && c != 11) << c;
      if (!maze.walls.count({19, c, 'S'})) exits.push_back(c);
    }
    ASSERT_EQ(exits.size(), 2u);
    EXPECT_EQ(exits[0] + exits[1], 21);
  }

  // Walking south from the hall, the walker is stopped by the hall's floor wall: its face is
  // at z = -14.8 and the walker keeps 0.45 from it.
  const json& end = again.run.trace.back()["watch"]["Walker"]["pos"];
  EXPECT_NEAR(end[2].get<double>(), -14.35, 0.01);
  EXPECT_NEAR(end[0].get<double>(), 21.0, 1e-3);
}

}  // namespace
