#pragma once
// Template members of NeighborGrid (included from neighbor_grid.h).
#include <algorithm>

#include "game/session/crowd/steering_math.h"

inline std::int32_t NeighborGrid::CellOf(float v) const {
  float c = std::floor(v * inverseCell_);
  if (!(c == c)) c = 0.0f;  // NaN: any cell will do, the distance test rejects it
  return static_cast<std::int32_t>(std::clamp(c, -1.0e9f, 1.0e9f));
}

inline std::uint32_t NeighborGrid::FindCell(std::int32_t cx, std::int32_t cz) const {
  std::uint32_t slot = (static_cast<std::uint32_t>(cx) * 73856093u ^ static_cast<std::uint32_t>(cz) * 19349663u) & mask_;
  while (cellHead_[slot] != kEmpty) {
    if (cellX_[slot] == cx && cellZ_[slot] == cz) return cellHead_[slot];
    slot = (slot + 1) & mask_;
  }
  return kEmpty;
}

template <class Fn>
void NeighborGrid::ForEachNeighbor(std::size_t self, engine::Vec3 p, std::vector<std::uint32_t>& scratch,
                                   Fn&& fn) const {
  if (cellHead_.empty()) return;
  scratch.clear();
  const std::int32_t cx = CellOf(p.x), cz = CellOf(p.z);
  for (std::int32_t dz = -1; dz <= 1; ++dz) {
    for (std::int32_t dx = -1; dx <= 1; ++dx) {
      for (std::uint32_t j = FindCell(cx + dx, cz + dz); j != kEmpty; j = next_[j]) {
        if (j == self) continue;
        const engine::Vec3 d = positions_[j] - p;
        if (crowd_math::Length(d) <= radius_) scratch.push_back(j);
      }
    }
  }
  // Each cell lists ascending indices, but the nine cells interleave.
  std::sort(scratch.begin(), scratch.end());
  for (std::uint32_t j : scratch) fn(j);
}
