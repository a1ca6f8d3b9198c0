#pragma once
// Template and inline members of NeighborGrid (included from neighbor_grid.h).
#include <cmath>

inline float NeighborGrid::DistanceTo(std::size_t m, float px, float py, float pz) const {
  // p - q rather than q - p: the squares are the same, and the separation sum needs p - q.
  const float ex = px - xs_[m], ey = py - ys_[m], ez = pz - zs_[m];
  return std::sqrt(ex * ex + ey * ey + ez * ez);
}

inline int NeighborGrid::RunsAround(std::int32_t cell, std::uint32_t* start,
                                    std::uint32_t* end) const {
  int runs = 0;
  for (std::int32_t dr = -1; dr <= 1; ++dr) {
    for (std::int32_t dc = -1; dc <= 1; ++dc) {
      const std::size_t c = static_cast<std::size_t>(cell + dr * stride_ + dc);
      if (cellStart_[c] == cellStart_[c + 1]) continue;
      start[runs] = cellStart_[c];
      end[runs] = cellStart_[c + 1];
      ++runs;
    }
  }
  return runs;
}

inline void NeighborGrid::StartMerge(const std::uint32_t* start, int runs, std::uint32_t* at,
                                     std::uint64_t* head) const {
  for (int r = 0; r < 9; ++r) {
    at[r] = r < runs ? start[r] : 0;
    head[r] = r < runs
                  ? (static_cast<std::uint64_t>(index_[at[r]]) << 4) | static_cast<std::uint64_t>(r)
                  : ~std::uint64_t{0};
  }
}

template <class Fn>
void NeighborGrid::ForEachSlotInIndexOrder(std::size_t k, Fn&& fn) const {
  // Each cell lists its members in ascending index, so merging the nine cells around the
  // member visits the candidates in ascending index without any buffer.
  std::uint32_t at[9], end[9];
  int runs = RunsAround(static_cast<std::int32_t>(cell_[k]), at, end);
  while (runs > 0) {
    int best = 0;
    for (int r = 1; r < runs; ++r) {
      if (index_[at[r]] < index_[at[best]]) best = r;
    }
    const std::uint32_t m = at[best]++;
    if (at[best] == end[best]) {
      --runs;
      at[best] = at[runs];
      end[best] = end[runs];
    }
    fn(m);
  }
}

template <class Fn>
void NeighborGrid::ForEachNeighborOfMember(std::size_t k, Fn&& fn) const {
  const float px = xs_[k], py = ys_[k], pz = zs_[k];
  ForEachSlotInIndexOrder(k, [&](std::uint32_t m) {
    if (m != k && DistanceTo(m, px, py, pz) <= radius_) fn(index_[m]);
  });
}
