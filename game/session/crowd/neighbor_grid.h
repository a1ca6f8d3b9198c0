#pragma once
#include <cstdint>
#include <vector>

#include "engine/math/math.h"

// A uniform grid over x and z that lists, for a crowd member, every other member within a
// radius in ascending index order: exactly the members a full scan finds, in the order it
// finds them, so sums over neighbours round identically. Members are sorted by cell so a
// query walks nine contiguous runs. Buffers are reused between frames.
class NeighborGrid {
 public:
  // Indexes positions[0..count) for queries of radius `radius`. The array must outlive the
  // queries.
  void Build(const engine::Vec3* positions, std::size_t count, float radius);

  std::size_t count() const { return sortedIndex_.size(); }
  // Members in cell order; process them in this order for locality.
  std::uint32_t MemberAt(std::size_t k) const { return sortedIndex_[k]; }

  // Calls fn(j) for every j != member k's index with |positions[j] - p| <= radius, ascending
  // in j. `scratch` is a reusable buffer of the calling thread.
  template <class Fn>
  void ForEachNeighborOfMember(std::size_t k, std::vector<std::uint32_t>& scratch, Fn&& fn) const;

 private:
  static constexpr std::uint32_t kNone = 0xFFFFFFFFu;
  std::int32_t CellOf(float v) const;
  std::uint32_t FindCell(std::int32_t cx, std::int32_t cz) const;
  std::uint32_t Slot(std::int32_t cx, std::int32_t cz) const;

  const engine::Vec3* positions_ = nullptr;
  float radius_ = 1.0f, radiusSqLow_ = 1.0f, radiusSqHigh_ = 1.0f;
  float inverseCell_ = 1.0f;
  // Open-addressed table from cell coordinates to a dense cell id.
  std::uint32_t mask_ = 0;
  std::vector<std::int32_t> slotX_, slotZ_;
  std::vector<std::uint32_t> slotCell_;
  // Per cell: its run in the sorted arrays and its nine neighbour cells (kNone if empty).
  std::vector<std::int32_t> cellX_, cellZ_;
  std::vector<std::uint32_t> cellStart_, cellCount_;
  std::vector<std::uint32_t> cellNeighbors_;  // 9 per cell
  // Per member: its cell; members sorted by cell, ascending index within a cell.
  std::vector<std::uint32_t> memberCell_;
  std::vector<std::uint32_t> sortedIndex_;
  std::vector<engine::Vec3> sortedPosition_;
  std::vector<std::uint32_t> sortedCell_;
};

#include "game/session/crowd/neighbor_grid_inl.h"
