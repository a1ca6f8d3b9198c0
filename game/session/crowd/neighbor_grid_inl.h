#pragma once
// Template members of NeighborGrid (included from neighbor_grid.h).
#include <cmath>

template <class Fn>
void NeighborGrid::ForEachNeighborOfMember(std::size_t k, std::vector<std::uint32_t>& scratch, Fn&& fn) const {
  scratch.clear();
  const std::uint32_t self = sortedIndex_[k];
  const engine::Vec3 p = sortedPosition_[k];
  const std::uint32_t* around = &cellNeighbors_[static_cast<std::size_t>(sortedCell_[k]) * 9];
  for (int n = 0; n < 9; ++n) {
    const std::uint32_t c = around[n];
    if (c == kNone) continue;
    const std::uint32_t end = cellStart_[c] + cellCount_[c];
    for (std::uint32_t m = cellStart_[c]; m < end; ++m) {
      const std::uint32_t j = sortedIndex_[m];
      if (j == self) continue;
      const engine::Vec3 d = sortedPosition_[m] - p;
      const float sq = d.x * d.x + d.y * d.y + d.z * d.z;
      // The squared test settles all but a thin shell; there the exact length test decides,
      // so membership is what |d| <= radius gives.
      if (sq > radiusSqHigh_) continue;
      if (sq >= radiusSqLow_ && !(std::sqrt(sq) <= radius_)) continue;
      scratch.push_back(j);
    }
  }
  // Runs are ascending but the nine cells interleave: a short insertion sort.
  for (std::size_t a = 1; a < scratch.size(); ++a) {
    const std::uint32_t v = scratch[a];
    std::size_t b = a;
    while (b > 0 && scratch[b - 1] > v) {
      scratch[b] = scratch[b - 1];
      --b;
    }
    scratch[b] = v;
  }
  for (std::uint32_t j : scratch) fn(j);
}
