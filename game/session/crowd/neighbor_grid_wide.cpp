// NeighborGrid::DenseSums on eight lanes (AVX2), chosen at run time where the processor has
// them. The same operations as the four-lane path, lane for lane: IEEE arithmetic rounds each
// lane alike at any width, and no fused multiply-add is enabled here, so the sums keep their
// bits.
#include "game/session/crowd/neighbor_grid.h"

#include "game/session/crowd/lane_masks.h"

#if defined(NEIGHBOR_GRID_WIDE)

#include <immintrin.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <limits>

namespace {

// Members of a cell taken at once; the candidates are merged once per group, so a group
// holds a whole cell of the densest crowds.
constexpr int kDenseMembers = 256;
constexpr int kChunk = 256;
constexpr int kBlocks = kDenseMembers / 8;

using lane_masks::kCount;
using lane_masks::kPacked;

// Appends the places c + lane of the set lanes of an eight-lane mask to list[n...].
__attribute__((target("avx2"))) inline int Append(std::int32_t* list, int n, int c, int bits) {
  const __m128i at = _mm_set1_epi32(c);
  const int low = bits & 15, high = bits >> 4;
  _mm_storeu_si128(
      reinterpret_cast<__m128i*>(&list[n]),
      _mm_add_epi32(at, _mm_load_si128(reinterpret_cast<const __m128i*>(kPacked[low]))));
  n += kCount[low];
  _mm_storeu_si128(reinterpret_cast<__m128i*>(&list[n]),
                   _mm_add_epi32(_mm_add_epi32(at, _mm_set1_epi32(4)),
                                 _mm_load_si128(reinterpret_cast<const __m128i*>(kPacked[high]))));
  return n + kCount[high];
}

// A float's bits as an unsigned key that sorts as the floats do (NaN somewhere, harmlessly).
std::uint32_t OrderKey(float v) {
  std::uint32_t u;
  std::memcpy(&u, &v, sizeof u);
  return (u >> 31) != 0 ? ~u : (u | 0x80000000u);
}

// Orders a group's members into blocks of eight that sit close together: strips along z of
// whole blocks, each strip along x. Blocks are then tested against candidates by their box,
// and the smaller the boxes, the fewer candidates pass.
void ArrangeInBlocks(const float* xs, const float* zs, int members, std::uint8_t* order) {
  std::uint64_t keys[kDenseMembers];
  for (int m = 0; m < members; ++m)
    keys[m] = (static_cast<std::uint64_t>(OrderKey(zs[m])) << 8) | static_cast<std::uint64_t>(m);
  std::sort(keys, keys + members);
  const int blocks = (members + 7) / 8;
  const int strips = std::max(1, static_cast<int>(std::lround(std::sqrt(blocks))));
  const int stripMembers = 8 * ((blocks + strips - 1) / strips);
  for (int s = 0; s < members; s += stripMembers) {
    const int e = std::min(members, s + stripMembers);
    for (int m = s; m < e; ++m) {
      const int member = static_cast<int>(keys[m] & 255u);
      keys[m] = (static_cast<std::uint64_t>(OrderKey(xs[member])) << 8) |
                static_cast<std::uint64_t>(member);
    }
    std::sort(keys + s, keys + e);
  }
  for (int m = 0; m < members; ++m) order[m] = static_cast<std::uint8_t>(keys[m] & 255u);
}


// The candidates of up to nine runs, each ascending in member index, in ascending index:
// each window of indices is marked in a bitmap and read back word by word, a few steps a
// candidate where a merge compares the nine heads for each.
class CandidateStream {
 public:
  CandidateStream(const std::uint32_t* index, const engine::Vec3* byIndex,
                  const std::uint32_t* start, const std::uint32_t* end, int runs)
      : index_(index), byIndex_(byIndex), runs_(runs) {
    for (int r = 0; r < runs; ++r) {
      at_[r] = start[r];
      end_[r] = end[r];
    }
    std::fill(std::begin(bits_), std::end(bits_), std::uint64_t{0});
  }

  // The next `count` candidates' coordinates; there must be that many left.
  void Next(int count, float* cx, float* cy, float* cz) {
    for (int n = 0; n < count;) {
      while (pending_ == 0) {
        if (word_ + 1 < words_) {
          ++word_;
          pending_ = bits_[word_];
          bits_[word_] = 0;
        } else {
          Refill();
        }
      }
      const int bit = __builtin_ctzll(pending_);
      pending_ &= pending_ - 1;
      const engine::Vec3 q = byIndex_[base_ + static_cast<std::uint32_t>(64 * word_ + bit)];
      cx[n] = q.x;
      cy[n] = q.y;
      cz[n] = q.z;
      ++n;
    }
  }

 private:
  static constexpr int kWords = 512;

  // Marks the next window: from the smallest index not yet taken, kWords * 64 indices on.
  void Refill() {
    std::uint32_t lowest = std::numeric_limits<std::uint32_t>::max();
    for (int r = 0; r < runs_; ++r)
      if (at_[r] < end_[r]) lowest = std::min(lowest, index_[at_[r]]);
    base_ = lowest & ~63u;
    const std::uint64_t windowEnd = static_cast<std::uint64_t>(base_) + 64u * kWords;
    int last = 0;
    for (int r = 0; r < runs_; ++r) {
      std::uint32_t a = at_[r];
      for (; a < end_[r] && index_[a] < windowEnd; ++a) {
        const std::uint32_t i = index_[a] - base_;
        bits_[i >> 6] |= std::uint64_t{1} << (i & 63u);
        last = std::max(last, static_cast<int>(i >> 6));
      }
      at_[r] = a;
    }
    words_ = last + 1;
    word_ = 0;
    pending_ = bits_[0];
    bits_[0] = 0;
  }

  const std::uint32_t* index_;
  const engine::Vec3* byIndex_;
  std::uint32_t at_[9] = {}, end_[9] = {};
  int runs_;
  std::uint32_t base_ = 0;
  int word_ = 0, words_ = 0;
  std::uint64_t pending_ = 0;
  std::uint64_t bits_[kWords];
};

}  // namespace

__attribute__((target("avx2"))) void NeighborGrid::DenseSumsWide(std::size_t first,
                                                                 std::size_t last,
                                                                 engine::Vec3* sums) const {
  std::uint32_t runStart[9] = {}, runEnd[9] = {};
  const int runCount = RunsAround(static_cast<std::int32_t>(cell_[first]), runStart, runEnd);
  std::uint32_t candidates = 0;
  for (int r = 0; r < runCount; ++r) candidates += runEnd[r] - runStart[r];
  const __m256 reach = _mm256_set1_ps(reachSq_), tiny = _mm256_set1_ps(tinySq_);
  const __m256 one = _mm256_set1_ps(1.0f), zero = _mm256_setzero_ps();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  alignas(32) float px[kDenseMembers], py[kDenseMembers], pz[kDenseMembers];
  alignas(32) float sx[kDenseMembers], sy[kDenseMembers], sz[kDenseMembers];
  alignas(32) std::int32_t self[kDenseMembers];
  alignas(32) float gx[kDenseMembers], gz[kDenseMembers];
  std::uint8_t order[kDenseMembers];
  // Each block's box over x and z.
  float loX[kBlocks], hiX[kBlocks], loZ[kBlocks], hiZ[kBlocks];
  alignas(32) float cx[kChunk + 8], cy[kChunk + 8], cz[kChunk + 8];
  alignas(32) std::int32_t list[kChunk + 8];

  for (std::size_t group = first; group < last; group += kDenseMembers) {
    const int members = static_cast<int>(std::min<std::size_t>(kDenseMembers, last - group));
    const int lanesUsed = (members + 7) & ~7;
    for (int m = 0; m < members; ++m) {
      gx[m] = xs_[group + static_cast<std::size_t>(m)];
      gz[m] = zs_[group + static_cast<std::size_t>(m)];
    }
    ArrangeInBlocks(gx, gz, members, order);
    for (int m = 0; m < lanesUsed; ++m) {
      // Spare lanes are NaN: they accept nothing and are never stored.
      const bool real = m < members;
      const std::size_t k = group + (real ? order[m] : 0u);
      px[m] = real ? xs_[k] : nan;
      py[m] = real ? ys_[k] : nan;
      pz[m] = real ? zs_[k] : nan;
      self[m] = real ? static_cast<std::int32_t>(index_[k]) : -1;
      sx[m] = sy[m] = sz[m] = 0.0f;
    }
    const int blocks = lanesUsed / 8;
    for (int b = 0; b < blocks; ++b) {
      // A NaN coordinate is left out: its member has no neighbours at all.
      float x0 = inf, x1 = -inf, z0 = inf, z1 = -inf;
      for (int m = 8 * b; m < std::min(members, 8 * b + 8); ++m) {
        if (px[m] < x0) x0 = px[m];
        if (px[m] > x1) x1 = px[m];
        if (pz[m] < z0) z0 = pz[m];
        if (pz[m] > z1) z1 = pz[m];
      }
      loX[b] = x0;
      hiX[b] = x1;
      loZ[b] = z0;
      hiZ[b] = z1;
    }
    CandidateStream stream(index_.data(), byIndex_.data(), runStart, runEnd, runCount);
    for (std::uint32_t done = 0; done < candidates;) {
      const int filled = static_cast<int>(std::min<std::uint32_t>(kChunk, candidates - done));
      done += static_cast<std::uint32_t>(filled);
      stream.Next(filled, cx, cy, cz);
      for (int c = filled; c < filled + 8; ++c) cx[c] = cy[c] = cz[c] = nan;
      for (int b = 0; b < blocks; ++b) {
        // 1. The candidates near the block: within reach over x and z of its box. Rounding
        //    is monotonic, so no member in the box is nearer a candidate than the box is, and
        //    the test keeps every neighbour of the block's members (NaN keeps the candidate).
        const __m256 x0 = _mm256_set1_ps(loX[b]), x1 = _mm256_set1_ps(hiX[b]);
        const __m256 z0 = _mm256_set1_ps(loZ[b]), z1 = _mm256_set1_ps(hiZ[b]);
        int n = 0;
        for (int c = 0; c < filled; c += 8) {
          const __m256 qx = _mm256_load_ps(&cx[c]), qz = _mm256_load_ps(&cz[c]);
          const __m256 dx =
              _mm256_max_ps(_mm256_max_ps(_mm256_sub_ps(x0, qx), _mm256_sub_ps(qx, x1)), zero);
          const __m256 dz =
              _mm256_max_ps(_mm256_max_ps(_mm256_sub_ps(z0, qz), _mm256_sub_ps(qz, z1)), zero);
          const __m256 sq = _mm256_add_ps(_mm256_mul_ps(dx, dx), _mm256_mul_ps(dz, dz));
          n = Append(list, n, c, _mm256_movemask_ps(_mm256_cmp_ps(sq, reach, _CMP_NGT_UQ)));
        }
        // 2. The sums, a member a lane, every candidate near the block in ascending index
        //    with crowd_math::UnitOrZero's operations; those out of reach, or within 1e-5
        //    (whose zero vectors add nothing), add nothing.
        const int m = 8 * b;
        const __m256 ox = _mm256_load_ps(&px[m]), oy = _mm256_load_ps(&py[m]),
                     oz = _mm256_load_ps(&pz[m]);
        __m256 ax = _mm256_load_ps(&sx[m]), ay = _mm256_load_ps(&sy[m]),
               az = _mm256_load_ps(&sz[m]);
        for (int i = 0; i < n; ++i) {
          const int j = list[i];
          const __m256 ex = _mm256_sub_ps(ox, _mm256_broadcast_ss(&cx[j]));
          const __m256 ey = _mm256_sub_ps(oy, _mm256_broadcast_ss(&cy[j]));
          const __m256 ez = _mm256_sub_ps(oz, _mm256_broadcast_ss(&cz[j]));
          const __m256 sq = _mm256_add_ps(
              _mm256_add_ps(_mm256_mul_ps(ex, ex), _mm256_mul_ps(ey, ey)), _mm256_mul_ps(ez, ez));
          const __m256 take = _mm256_and_ps(_mm256_cmp_ps(sq, reach, _CMP_LE_OQ),
                                            _mm256_cmp_ps(sq, tiny, _CMP_GT_OQ));
          const __m256 inv = _mm256_div_ps(one, _mm256_sqrt_ps(sq));
          ax = _mm256_add_ps(ax, _mm256_and_ps(take, _mm256_mul_ps(ex, inv)));
          ay = _mm256_add_ps(ay, _mm256_and_ps(take, _mm256_mul_ps(ey, inv)));
          az = _mm256_add_ps(az, _mm256_and_ps(take, _mm256_mul_ps(ez, inv)));
        }
        _mm256_store_ps(&sx[m], ax);
        _mm256_store_ps(&sy[m], ay);
        _mm256_store_ps(&sz[m], az);
      }
    }
    for (int m = 0; m < members; ++m) sums[self[m]] = engine::Vec3(sx[m], sy[m], sz[m]);
  }
}

#endif
