#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/math/math.h"

#if defined(__x86_64__) && defined(__SSE2__) && !defined(__EMSCRIPTEN__) && defined(__GNUC__)
#define NEIGHBOR_GRID_WIDE 1  // an eight-lane path, taken where the processor has AVX2
#endif

// A uniform grid over x and z that finds, for a crowd member, every other member within a
// radius: exactly the members a full scan finds, taken in ascending index order, so sums
// over neighbours round exactly as the full scan's do. Cells are at least the radius wide
// (wider when the crowd's box is sparse, so the cell count stays proportional to the crowd)
// and the grid has an empty border, so a query is three contiguous runs of the members
// sorted by cell, with no edge cases. Coordinates are kept as separate x, y and z arrays so
// a query tests four candidates per instruction. Buffers are reused between frames.
class NeighborGrid {
 public:
  // Indexes positions[0..count) for queries of radius `radius`.
  void Build(const engine::Vec3* positions, std::size_t count, float radius);

  std::size_t count() const { return count_; }
  // Members in cell order; process them in this order for locality.
  std::uint32_t MemberAt(std::size_t k) const { return index_[k]; }

  // For the members k in [begin, end) of the cell order: sums[MemberAt(k)] = the sum, over
  // every other member j with |positions[j] - p| <= radius in ascending j, of
  // crowd_math::UnitOrZero(p - positions[j]), starting from zero (p: the member's position).
  // Reads only the grid: any number of threads may run disjoint ranges at once.
  void SeparationSums(std::size_t begin, std::size_t end, engine::Vec3* sums) const;

  // Whether dense cells take eight lanes at a time (where the processor can) or four; both
  // give the same bits. For checks of both paths; the default is the widest available.
  static bool WideLanesAvailable();
  static void UseWideLanes(bool wide);

  // Calls fn(j) for every j other than member k with |positions[j] - p| <= radius,
  // ascending in j.
  template <class Fn>
  void ForEachNeighborOfMember(std::size_t k, Fn&& fn) const;

 private:
  // Member k's sum without any buffer, walking its candidates in ascending index.
  engine::Vec3 SeparationSumMerged(std::size_t k) const;
  // SeparationSums for a run of members in sparse cells, by the widest path available.
  void SparseRun(std::size_t begin, std::size_t end, engine::Vec3* sums) const;
  // SeparationSums for a run of members in sparse cells: each member's candidates apart.
  void SparseSums(std::size_t begin, std::size_t end, engine::Vec3* sums) const;
  // SeparationSums for members [first, last) of one dense cell, all tested at once against
  // the cell's candidates.
  void DenseSums(std::size_t first, std::size_t last, engine::Vec3* sums) const;
  // SparseSums on eight lanes, for processors that have them: members close together
  // along a row of cells go eight at a time.
  void BlockSumsWide(std::size_t begin, std::size_t end, engine::Vec3* sums) const;
  // DenseSums on eight lanes, for processors that have them.
  void DenseSumsWide(std::size_t first, std::size_t last, engine::Vec3* sums) const;
  // The next `count` candidates of a merge of up to nine ascending runs, in ascending index:
  // their coordinates by axis and by candidate. at[r] is run r's next slot; head[r] that
  // slot's member index shifted left by four with r in the low bits, all ones for a run that
  // is done or unused.
  void MergeCandidates(std::uint32_t* at, std::uint64_t* head, const std::uint32_t* runEnd,
                       int count, float* cx, float* cy, float* cz, float (*cxyz)[4]) const;
  // Members in the nine cells around `cell`.
  std::uint32_t CandidatesAround(std::uint32_t cell) const;
  // The slot ranges [start, end) of the non-empty cells among the nine around `cell`, each
  // ascending in index; returns how many there are (at most nine).
  int RunsAround(std::int32_t cell, std::uint32_t* start, std::uint32_t* end) const;
  // MergeCandidates' state at the start of a merge of `runs` runs: at[r] = start[r] and each
  // run's head, the unused of the nine heads done.
  void StartMerge(const std::uint32_t* start, int runs, std::uint32_t* at,
                  std::uint64_t* head) const;
  // fn(m) for every sorted slot m in the nine cells around member k, ascending in index.
  template <class Fn>
  void ForEachSlotInIndexOrder(std::size_t k, Fn&& fn) const;
  std::uint32_t CellOf(engine::Vec3 p) const;
  // Distance of the sorted member m from p, as the full scan computes it.
  float DistanceTo(std::size_t m, float px, float py, float pz) const;

  std::size_t count_ = 0;
  float radius_ = 0.0f;
  float radiusSqWide_ = 0.0f;
  // Squares whose roots are at most the radius, and at most the 1e-5 below which a unit
  // vector is zero: the full scan's tests without the root.
  float reachSq_ = 0.0f, tinySq_ = 0.0f;
  std::uint32_t nanSlot_ = 0;
  double originX_ = 0.0, originZ_ = 0.0, inverseCell_ = 0.0;
  std::int32_t columns_ = 1, rows_ = 1;   // interior cells; the grid adds a border of one
  std::int32_t stride_ = 3;               // columns_ + 2
  std::vector<std::uint32_t> cellStart_;  // (columns_ + 2) * (rows_ + 2) + 1 prefix sums
  std::vector<std::uint32_t> cursor_;
  std::vector<std::uint32_t> memberCell_;
  // By cell order; the coordinate arrays carry eight spare NaN entries for wide loads.
  std::vector<std::uint32_t> index_;
  std::vector<std::uint32_t> cell_;
  std::vector<float> xs_, ys_, zs_;
  // By member index, for walks that visit candidates in index order.
  std::vector<engine::Vec3> byIndex_;
};

#include "game/session/crowd/neighbor_grid_inl.h"
