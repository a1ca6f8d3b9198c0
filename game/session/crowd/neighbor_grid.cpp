#include "game/session/crowd/neighbor_grid.h"

#include "game/session/crowd/lane_masks.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Coordinates beyond this are left out of the box (and clamped into its edge cells): two
// such members can only be within the radius when they share the coordinate exactly.
bool InBox(float v) {
  return std::abs(v) < 1.0e30f;
}

// A query keeps this many candidates on the stack; a denser clump takes the merged path.
constexpr int kMaxCandidates = 128;
// Cells with more candidates around them than this take the lane path, so the candidate
// path's ranking (quadratic in its hits) only ever sees a few.
constexpr std::uint32_t kDenseCandidates = 64;

using lane_masks::kCount;
using lane_masks::kPacked;

// The largest square whose root is at most r: sqrt rounds monotonically, so for any square q
// (never negative), sqrt(q) <= r exactly when q <= the result. NaN when nothing qualifies.
float LargestSquareWithRootAtMost(float r) {
  if (!(r >= 0.0f)) return std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  float t = r * r;
  while (t > 0.0f && std::sqrt(t) > r) t = std::nextafter(t, 0.0f);
  while (t < inf && std::sqrt(std::nextafter(t, inf)) <= r) t = std::nextafter(t, inf);
  return t;
}

bool ProcessorHasWideLanes() {
#if defined(NEIGHBOR_GRID_WIDE)
  static const bool available = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") != 0;
  }();
  return available;
#else
  return false;
#endif
}

std::atomic<bool>& WideLanes() {
  static std::atomic<bool> wide{ProcessorHasWideLanes()};
  return wide;
}

}  // namespace

bool NeighborGrid::WideLanesAvailable() {
  return ProcessorHasWideLanes();
}

void NeighborGrid::UseWideLanes(bool wide) {
  WideLanes().store(wide && ProcessorHasWideLanes());
}

std::uint32_t NeighborGrid::CellOf(engine::Vec3 p) const {
  // In double, so rounding can never push two members within the radius two cells apart
  // (cells are a thousandth wider than the radius).
  const double u = (static_cast<double>(p.x) - originX_) * inverseCell_;
  const double w = (static_cast<double>(p.z) - originZ_) * inverseCell_;
  // NaN and anything left of the box go to the first cell: the distance test rejects NaN.
  const std::int32_t col =
      u >= 0.0 ? static_cast<std::int32_t>(std::min(u, static_cast<double>(columns_ - 1))) : 0;
  const std::int32_t row =
      w >= 0.0 ? static_cast<std::int32_t>(std::min(w, static_cast<double>(rows_ - 1))) : 0;
  return static_cast<std::uint32_t>((row + 1) * stride_ + col + 1);
}

namespace {

// Grows a buffer with room to spare, so a crowd that wavers in size or extent settles to no
// allocations at all.
template <class T>
void Fit(std::vector<T>& v, std::size_t size) {
  if (v.capacity() < size) v.reserve(size + size / 2);
  v.resize(size);
}

}  // namespace

void NeighborGrid::Build(const engine::Vec3* positions, std::size_t count, float radius) {
  radius_ = radius;
  // Wide enough that every member the exact test accepts passes (sqrt rounds), and NaN for a
  // NaN radius, which accepts nothing.
  radiusSqWide_ = radius * radius * (1.0f + 1e-4f);
  reachSq_ = LargestSquareWithRootAtMost(radius);
  tinySq_ = LargestSquareWithRootAtMost(1e-5f);
  float minX = std::numeric_limits<float>::max(), minZ = minX;
  float maxX = std::numeric_limits<float>::lowest(), maxZ = maxX;
  for (std::size_t i = 0; i < count; ++i) {
    const engine::Vec3 p = positions[i];
    if (!InBox(p.x) || !InBox(p.z)) continue;
    minX = std::min(minX, p.x);
    maxX = std::max(maxX, p.x);
    minZ = std::min(minZ, p.z);
    maxZ = std::max(maxZ, p.z);
  }
  if (minX > maxX) minX = maxX = minZ = maxZ = 0.0f;
  originX_ = minX;
  originZ_ = minZ;
  const double width = static_cast<double>(maxX) - minX, depth = static_cast<double>(maxZ) - minZ;

  if (radius == std::numeric_limits<float>::infinity()) {
    // Everyone is everyone's neighbour: one cell.
    columns_ = rows_ = 1;
    inverseCell_ = 0.0;
  } else {
    // A radius that matches nothing (negative, NaN) may use any cell size.
    double cell = radius >= 0.0f ? std::max(static_cast<double>(radius) * 1.001, 1.0e-6) : 1.0;
    const double maxCells = 4.0 * static_cast<double>(count) + 64.0;
    while ((width / cell + 1.0) * (depth / cell + 1.0) > maxCells) cell *= 2.0;
    inverseCell_ = 1.0 / cell;
    columns_ = static_cast<std::int32_t>(width * inverseCell_) + 1;
    rows_ = static_cast<std::int32_t>(depth * inverseCell_) + 1;
  }
  stride_ = columns_ + 2;

  const std::size_t cells = static_cast<std::size_t>(stride_) * static_cast<std::size_t>(rows_ + 2);
  Fit(cellStart_, cells + 1);
  std::fill(cellStart_.begin(), cellStart_.end(), 0u);
  Fit(memberCell_, count);
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint32_t c = CellOf(positions[i]);
    memberCell_[i] = c;
    ++cellStart_[c + 1];
  }
  for (std::size_t c = 0; c < cells; ++c) cellStart_[c + 1] += cellStart_[c];

  // Counting sort by cell; ascending index order survives within each cell.
  Fit(cursor_, cells);
  std::copy(cellStart_.begin(), cellStart_.end() - 1, cursor_.begin());
  count_ = count;
  Fit(index_, count + 1);
  index_[count] = static_cast<std::uint32_t>(count);  // the NaN slot's, never reported
  Fit(cell_, count);
  // Spare slots for wide loads; NaN, so a query that reads them as candidates drops them.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  nanSlot_ = static_cast<std::uint32_t>(count);
  Fit(xs_, count + 8);
  Fit(ys_, count + 8);
  Fit(zs_, count + 8);
  for (std::size_t c = count; c < count + 8; ++c) xs_[c] = ys_[c] = zs_[c] = nan;
  Fit(byIndex_, count);
  std::copy(positions, positions + count, byIndex_.begin());
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint32_t c = memberCell_[i];
    const std::uint32_t at = cursor_[c]++;
    index_[at] = static_cast<std::uint32_t>(i);
    cell_[at] = c;
    xs_[at] = positions[i].x;
    ys_[at] = positions[i].y;
    zs_[at] = positions[i].z;
  }
}

engine::Vec3 NeighborGrid::SeparationSumMerged(std::size_t k) const {
  const float px = xs_[k], py = ys_[k], pz = zs_[k];
  float x = 0.0f, y = 0.0f, z = 0.0f;
  ForEachSlotInIndexOrder(k, [&](std::uint32_t m) {
    if (m == k) return;
    const float ex = px - xs_[m], ey = py - ys_[m], ez = pz - zs_[m];
    const float len = std::sqrt(ex * ex + ey * ey + ez * ez);
    if (!(len <= radius_)) return;
    // crowd_math::UnitOrZero(e), on the length already at hand.
    if (len <= 1e-5f) {
      x = x + 0.0f;
      y = y + 0.0f;
      z = z + 0.0f;
    } else {
      const float inv = 1.0f / len;
      x = x + ex * inv;
      y = y + ey * inv;
      z = z + ez * inv;
    }
  });
  return {x, y, z};
}

#if defined(__SSE2__)

namespace {

// Members are taken in blocks: first every member's candidates, then the exact test over
// all candidate pairs of the block four at a time, then each member's sum. Each phase is a
// loop of short independent steps, so consecutive members overlap in the processor, where a
// member done start to finish is one long chain of dependent operations.
constexpr int kBlockMembers = 64;
constexpr int kBlockPairs = 1024;

struct Block {
  // Candidate pairs: the member's slot, the candidate's slot, the member's place in the block.
  alignas(16) std::uint32_t self[kBlockPairs + 4];
  alignas(16) std::uint32_t other[kBlockPairs + 4];
  alignas(16) std::int32_t member[kBlockPairs + 4];
  // Pairs within the radius: neighbour index, unit vector away from it, member's place.
  alignas(16) std::int32_t hitIndex[kBlockPairs + 4];
  alignas(16) float hitX[kBlockPairs + 4];
  alignas(16) float hitY[kBlockPairs + 4];
  alignas(16) float hitZ[kBlockPairs + 4];
  alignas(16) std::int32_t hitMember[kBlockPairs + 4];
  std::uint32_t slot[kBlockMembers];
  bool merged[kBlockMembers];
  int hitStart[kBlockMembers + 1];
};

}  // namespace

void NeighborGrid::SparseSums(std::size_t begin, std::size_t end, engine::Vec3* sums) const {
  Block b;
  const __m128 wide = _mm_set1_ps(radiusSqWide_), radius = _mm_set1_ps(radius_);
  const __m128 tiny = _mm_set1_ps(1e-5f), one = _mm_set1_ps(1.0f);
  const __m128i lanes = _mm_set_epi32(3, 2, 1, 0);
  std::size_t next = begin;
  while (next < end) {
    // 1. Candidates: slots within a squared distance over x and z a little wider than the
    //    radius, a superset of the exact test's members and one coordinate cheaper.
    int members = 0, pairs = 0;
    while (next < end && members < kBlockMembers && pairs <= kBlockPairs - kMaxCandidates) {
      const std::size_t k = next++;
      const int first = pairs;
      b.slot[members] = static_cast<std::uint32_t>(k);
      b.merged[members] = false;
      const __m128 vx = _mm_set1_ps(xs_[k]), vz = _mm_set1_ps(zs_[k]);
      const __m128i self = _mm_set1_epi32(static_cast<std::int32_t>(k));
      const __m128i place = _mm_set1_epi32(members);
      const std::int32_t cell = static_cast<std::int32_t>(cell_[k]);
      for (std::int32_t dr = -1; dr <= 1 && !b.merged[members]; ++dr) {
        const std::size_t row = static_cast<std::size_t>(cell + dr * stride_);
        const std::uint32_t from = cellStart_[row - 1], to = cellStart_[row + 2];
        const __m128i last = _mm_set1_epi32(static_cast<std::int32_t>(to));
        for (std::uint32_t m = from; m < to; m += 4) {
          const __m128 ex = _mm_sub_ps(vx, _mm_loadu_ps(&xs_[m]));
          const __m128 ez = _mm_sub_ps(vz, _mm_loadu_ps(&zs_[m]));
          const __m128 sq = _mm_add_ps(_mm_mul_ps(ex, ex), _mm_mul_ps(ez, ez));
          const __m128i at = _mm_set1_epi32(static_cast<std::int32_t>(m));
          const __m128i slots = _mm_add_epi32(at, lanes);
          const __m128i valid =
              _mm_andnot_si128(_mm_cmpeq_epi32(slots, self), _mm_cmplt_epi32(slots, last));
          const int bits =
              _mm_movemask_ps(_mm_and_ps(_mm_cmple_ps(sq, wide), _mm_castsi128_ps(valid)));
          // Left-pack the passing slots with one store: the table lists the set lanes first.
          _mm_storeu_si128(
              reinterpret_cast<__m128i*>(&b.other[pairs]),
              _mm_add_epi32(at, _mm_load_si128(reinterpret_cast<const __m128i*>(kPacked[bits]))));
          _mm_storeu_si128(reinterpret_cast<__m128i*>(&b.self[pairs]), self);
          _mm_storeu_si128(reinterpret_cast<__m128i*>(&b.member[pairs]), place);
          pairs += kCount[bits];
          if (pairs - first > kMaxCandidates - 4) {
            // A clump too dense to hold: this member takes the merged path.
            b.merged[members] = true;
            pairs = first;
            break;
          }
        }
      }
      ++members;
    }
    for (int c = 0; c < 4; ++c) {
      b.self[pairs + c] = b.other[pairs + c] = nanSlot_;
      b.member[pairs + c] = 0;
    }

    // 2. The exact test and the unit vectors of crowd_math::UnitOrZero, four pairs at a time
    //    with exactly the full scan's operations (SSE rounds each lane like a scalar).
    int hits = 0;
    alignas(16) float ux[4], uy[4], uz[4];
    for (int g = 0; g < pairs; g += 4) {
      const std::uint32_t* s = &b.self[g];
      const std::uint32_t* o = &b.other[g];
      const __m128 ex = _mm_sub_ps(_mm_setr_ps(xs_[s[0]], xs_[s[1]], xs_[s[2]], xs_[s[3]]),
                                   _mm_setr_ps(xs_[o[0]], xs_[o[1]], xs_[o[2]], xs_[o[3]]));
      const __m128 ey = _mm_sub_ps(_mm_setr_ps(ys_[s[0]], ys_[s[1]], ys_[s[2]], ys_[s[3]]),
                                   _mm_setr_ps(ys_[o[0]], ys_[o[1]], ys_[o[2]], ys_[o[3]]));
      const __m128 ez = _mm_sub_ps(_mm_setr_ps(zs_[s[0]], zs_[s[1]], zs_[s[2]], zs_[s[3]]),
                                   _mm_setr_ps(zs_[o[0]], zs_[o[1]], zs_[o[2]], zs_[o[3]]));
      const __m128 len = _mm_sqrt_ps(
          _mm_add_ps(_mm_add_ps(_mm_mul_ps(ex, ex), _mm_mul_ps(ey, ey)), _mm_mul_ps(ez, ez)));
      const int bits = _mm_movemask_ps(_mm_cmple_ps(len, radius));
      // Zero within 1e-5, else e times the reciprocal length.
      const __m128 inv = _mm_div_ps(one, len);
      const __m128 zero = _mm_cmple_ps(len, tiny);
      _mm_store_ps(ux, _mm_andnot_ps(zero, _mm_mul_ps(ex, inv)));
      _mm_store_ps(uy, _mm_andnot_ps(zero, _mm_mul_ps(ey, inv)));
      _mm_store_ps(uz, _mm_andnot_ps(zero, _mm_mul_ps(ez, inv)));
      for (int t = 0; t < 4; ++t) {
        const int l = kPacked[bits][t];
        b.hitIndex[hits + t] = static_cast<std::int32_t>(index_[o[l]]);
        b.hitX[hits + t] = ux[l];
        b.hitY[hits + t] = uy[l];
        b.hitZ[hits + t] = uz[l];
        b.hitMember[hits + t] = b.member[g + l];
      }
      hits += kCount[bits];
    }
    for (int c = 0; c < 4; ++c) b.hitIndex[hits + c] = 0;  // read (and masked off) below

    // 3. Each member's hits (contiguous: pairs come member by member), summed in ascending
    //    index. A hit's place is the number of the member's hits with a smaller index: four
    //    comparisons per instruction and no data-dependent branches.
    for (int m = 0; m <= members; ++m) b.hitStart[m] = 0;
    for (int h = 0; h < hits; ++h) ++b.hitStart[b.hitMember[h] + 1];
    for (int m = 0; m < members; ++m) b.hitStart[m + 1] += b.hitStart[m];
    for (int m = 0; m < members; ++m) {
      const std::uint32_t k = b.slot[m];
      if (b.merged[m]) {
        sums[index_[k]] = SeparationSumMerged(k);
        continue;
      }
      const int h0 = b.hitStart[m], h1 = b.hitStart[m + 1];
      alignas(16) float sx[kMaxCandidates], sy[kMaxCandidates], sz[kMaxCandidates];
      const __m128i stop = _mm_set1_epi32(h1);
      for (int h = h0; h < h1; ++h) {
        const __m128i key = _mm_set1_epi32(b.hitIndex[h]);
        __m128i smaller = _mm_setzero_si128();
        for (int c = h0; c < h1; c += 4) {
          const __m128i keys = _mm_loadu_si128(reinterpret_cast<const __m128i*>(&b.hitIndex[c]));
          const __m128i inside = _mm_cmplt_epi32(_mm_add_epi32(_mm_set1_epi32(c), lanes), stop);
          smaller = _mm_sub_epi32(smaller, _mm_and_si128(inside, _mm_cmplt_epi32(keys, key)));
        }
        smaller = _mm_add_epi32(smaller, _mm_shuffle_epi32(smaller, _MM_SHUFFLE(1, 0, 3, 2)));
        smaller = _mm_add_epi32(smaller, _mm_shuffle_epi32(smaller, _MM_SHUFFLE(2, 3, 0, 1)));
        const int rank = _mm_cvtsi128_si32(smaller);
        sx[rank] = b.hitX[h];
        sy[rank] = b.hitY[h];
        sz[rank] = b.hitZ[h];
      }
      float x = 0.0f, y = 0.0f, z = 0.0f;
      for (int r = 0; r < h1 - h0; ++r) {
        x = x + sx[r];
        y = y + sy[r];
        z = z + sz[r];
      }
      sums[index_[k]] = engine::Vec3(x, y, z);
    }
  }
}

std::uint32_t NeighborGrid::CandidatesAround(std::uint32_t cell) const {
  std::uint32_t total = 0;
  for (std::int32_t dr = -1; dr <= 1; ++dr) {
    const std::size_t row =
        static_cast<std::size_t>(static_cast<std::int32_t>(cell) + dr * stride_);
    total += cellStart_[row + 2] - cellStart_[row - 1];
  }
  return total;
}

namespace {

// Dense cells: members share the same candidates, merged once into ascending index order in
// chunks. Each member picks its neighbours out of a chunk with the squared distance alone
// (a pass of cheap comparisons, most candidates fail), so the root and the division, the
// costly part, are spent on real neighbours only; then four members at a time (a lane each)
// add their neighbours' unit vectors, the lanes stepping through their own lists in
// ascending index, the shorter lists padded with a NaN candidate that adds nothing.
// Members of a cell taken at once; the candidates are merged once per group, so a group
// holds a whole cell of the densest crowds.
constexpr int kDenseMembers = 256;
constexpr int kChunk = 256;

}  // namespace

void NeighborGrid::MergeCandidates(std::uint32_t* at, std::uint64_t* head,
                                   const std::uint32_t* runEnd, int count, float* cx, float* cy,
                                   float* cz, float (*cxyz)[4]) const {
  for (int c = 0; c < count; ++c) {
    // The smallest head by a tree of minima without branches (which would go either way at
    // random); each head carries its run in its low bits.
    const std::uint64_t a = std::min(head[0], head[1]), b = std::min(head[2], head[3]);
    const std::uint64_t d = std::min(head[4], head[5]), e = std::min(head[6], head[7]);
    const std::uint64_t smallest = std::min(std::min(std::min(a, b), std::min(d, e)), head[8]);
    const int best = static_cast<int>(smallest & 15u);
    const std::uint32_t m = at[best]++;
    // index_ has a spare entry at the end, so the load is in bounds either way.
    const std::uint64_t following = (static_cast<std::uint64_t>(index_[at[best]]) << 4) | best;
    head[best] = at[best] < runEnd[best] ? following : ~std::uint64_t{0};
    cx[c] = cxyz[c][0] = xs_[m];
    cy[c] = cxyz[c][1] = ys_[m];
    cz[c] = cxyz[c][2] = zs_[m];
    cxyz[c][3] = 0.0f;
  }
}

void NeighborGrid::DenseSums(std::size_t first, std::size_t last, engine::Vec3* sums) const {
  std::uint32_t runStart[9] = {}, runEnd[9] = {};
  const int runCount = RunsAround(static_cast<std::int32_t>(cell_[first]), runStart, runEnd);
  const __m128 reach = _mm_set1_ps(reachSq_), tiny = _mm_set1_ps(tinySq_);
  const __m128 one = _mm_set1_ps(1.0f);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  std::uint32_t candidates = 0;
  for (int r = 0; r < runCount; ++r) candidates += runEnd[r] - runStart[r];
  alignas(16) float px[kDenseMembers], py[kDenseMembers], pz[kDenseMembers];
  alignas(16) float sx[kDenseMembers], sy[kDenseMembers], sz[kDenseMembers];
  alignas(16) std::int32_t self[kDenseMembers];
  // The chunk, by coordinate for the distance tests and by candidate for the sums, with four
  // NaN candidates past its end for four-wide loads and padding.
  alignas(16) float cx[kChunk + 4], cy[kChunk + 4], cz[kChunk + 4];
  alignas(16) float cxyz[kChunk + 4][4];
  // Each of four members' neighbours in the chunk, as places in it.
  alignas(16) std::int32_t hit[4][kChunk + 4];

  for (std::size_t group = first; group < last; group += kDenseMembers) {
    const int members = static_cast<int>(std::min<std::size_t>(kDenseMembers, last - group));
    const int lanesUsed = (members + 3) & ~3;
    for (int m = 0; m < lanesUsed; ++m) {
      // Spare lanes are NaN: they accept nothing and are never stored.
      const bool real = m < members;
      const std::size_t k = group + static_cast<std::size_t>(m);
      px[m] = real ? xs_[k] : nan;
      py[m] = real ? ys_[k] : nan;
      pz[m] = real ? zs_[k] : nan;
      self[m] = real ? static_cast<std::int32_t>(index_[k]) : -1;
      sx[m] = sy[m] = sz[m] = 0.0f;
    }
    // Each run's next slot and its member's index; an exhausted run's index is past all.
    std::uint32_t at[9];
    std::uint64_t head[9];
    StartMerge(runStart, runCount, at, head);
    for (std::uint32_t done = 0; done < candidates;) {
      // The next chunk of candidates in ascending index: each cell's run is ascending.
      const int filled = static_cast<int>(std::min<std::uint32_t>(kChunk, candidates - done));
      done += static_cast<std::uint32_t>(filled);
      MergeCandidates(at, head, runEnd, filled, cx, cy, cz, cxyz);
      for (int c = filled; c < filled + 4; ++c)
        cx[c] = cy[c] = cz[c] = cxyz[c][0] = cxyz[c][1] = cxyz[c][2] = cxyz[c][3] = nan;
      for (int m = 0; m < lanesUsed; m += 4) {
        // 1. Each member's neighbours: the full scan's test on the squared distance (its
        //    root is within the radius exactly when the square is at most reachSq_), less
        //    those within 1e-5, whose zero vectors add nothing (itself among them). Two
        //    members at a time, sharing the loads.
        int count[4], longest = 0;
        for (int l = 0; l < 4; l += 2) {
          const __m128 ax = _mm_set1_ps(px[m + l]), ay = _mm_set1_ps(py[m + l]),
                       az = _mm_set1_ps(pz[m + l]);
          const __m128 bx = _mm_set1_ps(px[m + l + 1]), by = _mm_set1_ps(py[m + l + 1]),
                       bz = _mm_set1_ps(pz[m + l + 1]);
          int na = 0, nb = 0;
          for (int c = 0; c < filled; c += 4) {
            const __m128 qx = _mm_load_ps(&cx[c]), qy = _mm_load_ps(&cy[c]),
                         qz = _mm_load_ps(&cz[c]);
            const __m128i at4 = _mm_set1_epi32(c);
            {
              const __m128 ex = _mm_sub_ps(ax, qx), ey = _mm_sub_ps(ay, qy),
                           ez = _mm_sub_ps(az, qz);
              const __m128 sq = _mm_add_ps(_mm_add_ps(_mm_mul_ps(ex, ex), _mm_mul_ps(ey, ey)),
                                           _mm_mul_ps(ez, ez));
              const int bits =
                  _mm_movemask_ps(_mm_and_ps(_mm_cmple_ps(sq, reach), _mm_cmpgt_ps(sq, tiny)));
              _mm_storeu_si128(
                  reinterpret_cast<__m128i*>(&hit[l][na]),
                  _mm_add_epi32(at4,
                                _mm_load_si128(reinterpret_cast<const __m128i*>(kPacked[bits]))));
              na += kCount[bits];
            }
            {
              const __m128 ex = _mm_sub_ps(bx, qx), ey = _mm_sub_ps(by, qy),
                           ez = _mm_sub_ps(bz, qz);
              const __m128 sq = _mm_add_ps(_mm_add_ps(_mm_mul_ps(ex, ex), _mm_mul_ps(ey, ey)),
                                           _mm_mul_ps(ez, ez));
              const int bits =
                  _mm_movemask_ps(_mm_and_ps(_mm_cmple_ps(sq, reach), _mm_cmpgt_ps(sq, tiny)));
              _mm_storeu_si128(
                  reinterpret_cast<__m128i*>(&hit[l + 1][nb]),
                  _mm_add_epi32(at4,
                                _mm_load_si128(reinterpret_cast<const __m128i*>(kPacked[bits]))));
              nb += kCount[bits];
            }
          }
          count[l] = na;
          count[l + 1] = nb;
          longest = std::max(longest, std::max(na, nb));
        }
        for (int l = 0; l < 4; ++l) {
          for (int h = count[l]; h < longest; ++h) hit[l][h] = filled;
        }
        // 2. The sums, a member a lane, with crowd_math::UnitOrZero's operations.
        const __m128 ox = _mm_load_ps(&px[m]), oy = _mm_load_ps(&py[m]), oz = _mm_load_ps(&pz[m]);
        __m128 ax = _mm_load_ps(&sx[m]), ay = _mm_load_ps(&sy[m]), az = _mm_load_ps(&sz[m]);
        for (int h = 0; h < longest; ++h) {
          __m128 qx = _mm_load_ps(cxyz[hit[0][h]]), qy = _mm_load_ps(cxyz[hit[1][h]]);
          __m128 qz = _mm_load_ps(cxyz[hit[2][h]]), qw = _mm_load_ps(cxyz[hit[3][h]]);
          _MM_TRANSPOSE4_PS(qx, qy, qz, qw);
          const __m128 ex = _mm_sub_ps(ox, qx), ey = _mm_sub_ps(oy, qy), ez = _mm_sub_ps(oz, qz);
          const __m128 sq =
              _mm_add_ps(_mm_add_ps(_mm_mul_ps(ex, ex), _mm_mul_ps(ey, ey)), _mm_mul_ps(ez, ez));
          const __m128 take = _mm_cmple_ps(sq, reach);  // false for the NaN padding
          const __m128 inv = _mm_div_ps(one, _mm_sqrt_ps(sq));
          ax = _mm_add_ps(ax, _mm_and_ps(take, _mm_mul_ps(ex, inv)));
          ay = _mm_add_ps(ay, _mm_and_ps(take, _mm_mul_ps(ey, inv)));
          az = _mm_add_ps(az, _mm_and_ps(take, _mm_mul_ps(ez, inv)));
        }
        _mm_store_ps(&sx[m], ax);
        _mm_store_ps(&sy[m], ay);
        _mm_store_ps(&sz[m], az);
      }
    }
    for (int m = 0; m < members; ++m) sums[self[m]] = engine::Vec3(sx[m], sy[m], sz[m]);
  }
}

void NeighborGrid::SeparationSums(std::size_t begin, std::size_t end, engine::Vec3* sums) const {
  // Runs of members in sparse cells take the candidate path, dense cells the lane path.
  std::size_t sparseFrom = begin;
  std::size_t k = begin;
  while (k < end) {
    const std::uint32_t cell = cell_[k];
    std::size_t cellEnd = k + 1;
    while (cellEnd < end && cell_[cellEnd] == cell) ++cellEnd;
    if (CandidatesAround(cell) > kDenseCandidates) {
      if (sparseFrom < k) SparseRun(sparseFrom, k, sums);
#if defined(NEIGHBOR_GRID_WIDE)
      if (WideLanes().load(std::memory_order_relaxed))
        DenseSumsWide(k, cellEnd, sums);
      else
#endif
        DenseSums(k, cellEnd, sums);
      sparseFrom = cellEnd;
    }
    k = cellEnd;
  }
  if (sparseFrom < end) SparseRun(sparseFrom, end, sums);
}

void NeighborGrid::SparseRun(std::size_t begin, std::size_t end, engine::Vec3* sums) const {
#if defined(NEIGHBOR_GRID_WIDE)
  if (WideLanes().load(std::memory_order_relaxed)) {
    BlockSumsWide(begin, end, sums);
    return;
  }
#endif
  SparseSums(begin, end, sums);
}

#else

// Without SSE: member by member, the neighbours in ascending index straight from the merge.
void NeighborGrid::SeparationSums(std::size_t begin, std::size_t end, engine::Vec3* sums) const {
  for (std::size_t k = begin; k < end; ++k) sums[index_[k]] = SeparationSumMerged(k);
}

#endif
