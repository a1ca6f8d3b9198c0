#pragma once
#include <cstdint>
#include <vector>

#include "engine/math/math.h"

// A uniform grid over x and z that lists, for a crowd member, every other member within a
// radius in ascending index order: exactly the members a full scan finds, in the order it
// finds them, so sums over neighbours round identically. The grid covers the crowd's
// bounding box with cells at least the radius wide (wider when the box is sparse, so the
// cell count stays proportional to the crowd); members are sorted by cell, so a query walks
// three contiguous runs. Buffers are reused between frames.
class NeighborGrid {
 public:
  // Indexes positions[0..count) for queries of radius `radius`.
  void Build(const engine::Vec3* positions, std::size_t count, float radius);

  std::size_t count() const { return sortedIndex_.size(); }
  // Members in cell order; process them in this order for locality.
  std::uint32_t MemberAt(std::size_t k) const { return sortedIndex_[k]; }

  // Calls fn(j) for every j other than member k with |positions[j] - p| <= radius,
  // ascending in j. `scratch` is a reusable buffer of the calling thread.
  template <class Fn>
  void ForEachNeighborOfMember(std::size_t k, std::vector<std::uint32_t>& scratch, Fn&& fn) const;

 private:
  std::int32_t Column(float x) const;
  std::int32_t Row(float z) const;

  float radius_ = 1.0f, radiusSqLow_ = 1.0f, radiusSqHigh_ = 1.0f;
  float originX_ = 0.0f, originZ_ = 0.0f, inverseCell_ = 1.0f;
  std::int32_t columns_ = 1, rows_ = 1;
  std::vector<std::uint32_t> cellStart_;  // columns_ * rows_ + 1 prefix sums
  std::vector<std::uint32_t> memberCell_;
  std::vector<std::uint32_t> sortedIndex_;
  std::vector<engine::Vec3> sortedPosition_;
  std::vector<std::uint32_t> sortedCell_;
};

#include "game/session/crowd/neighbor_grid_inl.h"
