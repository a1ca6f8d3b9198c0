#pragma once
#include <queue>
#include <vector>

#include "game/maze/maze.h"

// Open ways between cells, read from both sides: across the mirrored seam the two cells
// hold separate wall objects, and a way is open only when both are gone.
namespace maze_walk {

inline bool Open(const Maze& m, int r, int c, int dr, int dc) {
  const MazeCell* a = m.Cell(r, c);
  const MazeCell* b = m.Cell(r + dr, c + dc);
  if (!a || !b) return false;
  if (dr == -1) return !a->northWall->exists && !b->southWall->exists;
  if (dr == 1) return !a->southWall->exists && !b->northWall->exists;
  if (dc == -1) return !a->westWall->exists && !b->eastWall->exists;
  return !a->eastWall->exists && !b->westWall->exists;
}

// Cells reachable from [r][c] through open ways, as a rows x cols grid of flags.
inline std::vector<std::vector<bool>> Reachable(const Maze& m, int r0, int c0) {
  std::vector<std::vector<bool>> seen(static_cast<std::size_t>(m.rows),
                                      std::vector<bool>(static_cast<std::size_t>(m.cols)));
  std::queue<std::pair<int, int>> todo;
  todo.push({r0, c0});
  seen[static_cast<std::size_t>(r0)][static_cast<std::size_t>(c0)] = true;
  constexpr int kSteps[4][2] = {{-1, 0}, {0, -1}, {1, 0}, {0, 1}};
  while (!todo.empty()) {
    const auto [r, c] = todo.front();
    todo.pop();
    for (const auto& s : kSteps) {
      if (!Open(m, r, c, s[0], s[1])) continue;
      auto&& flag = seen[static_cast<std::size_t>(r + s[0])][static_cast<std::size_t>(c + s[1])];
      if (flag) continue;
      flag = true;
      todo.push({r + s[0], c + s[1]});
    }
  }
  return seen;
}

}  // namespace maze_walk
