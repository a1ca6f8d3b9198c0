#pragma once
#include <cstdint>
#include <vector>

#include "engine/math/math.h"

// A uniform grid over x and z that lists, for a point, every crowd member within a radius,
// in ascending index order: exactly the members a full scan would find, in the order it
// would find them, so sums over neighbours round identically. Buffers are reused between
// frames; building allocates only when the crowd grows.
class NeighborGrid {
 public:
  // Indexes positions[0..count) for queries of radius `radius`.
  void Build(const engine::Vec3* positions, std::size_t count, float radius);

  // Calls fn(j) for every j != self with |positions[j] - p| <= radius, ascending in j.
  // `scratch` is the caller's reusable buffer (one per worker thread).
  template <class Fn>
  void ForEachNeighbor(std::size_t self, engine::Vec3 p, std::vector<std::uint32_t>& scratch, Fn&& fn) const;

 private:
  static constexpr std::uint32_t kEmpty = 0xFFFFFFFFu;
  std::uint32_t FindCell(std::int32_t cx, std::int32_t cz) const;
  std::int32_t CellOf(float v) const;

  const engine::Vec3* positions_ = nullptr;
  float radius_ = 1.0f;
  float inverseCell_ = 1.0f;
  std::uint32_t mask_ = 0;
  // Open-addressed table of occupied cells: coordinates and the head of their member list.
  std::vector<std::int32_t> cellX_, cellZ_;
  std::vector<std::uint32_t> cellHead_;
  // Members of a cell linked in ascending index order.
  std::vector<std::uint32_t> next_;
};

#include "game/session/crowd/neighbor_grid_inl.h"
