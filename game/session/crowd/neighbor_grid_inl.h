#pragma once
// Template members of NeighborGrid (included from neighbor_grid.h).
#include <algorithm>
#include <cmath>

template <class Fn>
void NeighborGrid::ForEachNeighborOfMember(std::size_t k, std::vector<std::uint32_t>& scratch, Fn&& fn) const {
  scratch.clear();
  const std::uint32_t self = sortedIndex_[k];
  const engine::Vec3 p = sortedPosition_[k];
  const std::int32_t cell = static_cast<std::int32_t>(sortedCell_[k]);
  const std::int32_t col = cell % columns_, row = cell / columns_;
  const std::int32_t c0 = std::max(col - 1, 0), c1 = std::min(col + 1, columns_ - 1);
  for (std::int32_t r = std::max(row - 1, 0); r <= std::min(row + 1, rows_ - 1); ++r) {
    // The three cells of a row are one run of the sorted members.
    const std::uint32_t begin = cellStart_[static_cast<std::size_t>(r * columns_ + c0)];
    const std::uint32_t end = cellStart_[static_cast<std::size_t>(r * columns_ + c1 + 1)];
    for (std::uint32_t m = begin; m < end; ++m) {
      const engine::Vec3 d = sortedPosition_[m] - p;
      const float sq = d.x * d.x + d.y * d.y + d.z * d.z;
      // The squared test settles all but a thin shell; there the exact length test decides,
      // so membership is what |d| <= radius gives.
      if (sq > radiusSqHigh_) continue;
      if (sq >= radiusSqLow_ && !(std::sqrt(sq) <= radius_)) continue;
      const std::uint32_t j = sortedIndex_[m];
      if (j != self) scratch.push_back(j);
    }
  }
  // Each cell is ascending but the cells interleave: a short insertion sort.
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
