// NeighborGrid::DenseSums on eight lanes (AVX2), chosen at run time where the processor has
// them. The same operations as the four-lane path, lane for lane: IEEE arithmetic rounds each
// lane alike at any width, and no fused multiply-add is enabled here, so the sums keep their
// bits.
#include "game/session/crowd/neighbor_grid.h"

#include "game/session/crowd/lane_masks.h"

#if defined(NEIGHBOR_GRID_WIDE)

#include <immintrin.h>

#include <algorithm>
#include <limits>

namespace {

// Members of a cell taken at once; the candidates are merged once per group, so a group
// holds a whole cell of the densest crowds.
constexpr int kDenseMembers = 256;
constexpr int kChunk = 256;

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

// The lanes within reach over x and z: a superset of those within reach in space (adding a
// square never lowers a rounded sum), at two coordinates' cost.
__attribute__((target("avx2"))) inline int WithinReach(__m256 px, __m256 pz, __m256 qx, __m256 qz,
                                                       __m256 reach) {
  const __m256 ex = _mm256_sub_ps(px, qx), ez = _mm256_sub_ps(pz, qz);
  const __m256 sq = _mm256_add_ps(_mm256_mul_ps(ex, ex), _mm256_mul_ps(ez, ez));
  return _mm256_movemask_ps(_mm256_cmp_ps(sq, reach, _CMP_LE_OQ));
}

}  // namespace

__attribute__((target("avx2"))) void NeighborGrid::DenseSumsWide(std::size_t first,
                                                                 std::size_t last,
                                                                 engine::Vec3* sums) const {
  std::uint32_t runStart[9] = {}, runEnd[9] = {};
  const int runCount = RunsAround(static_cast<std::int32_t>(cell_[first]), runStart, runEnd);
  std::uint32_t candidates = 0;
  for (int r = 0; r < runCount; ++r) candidates += runEnd[r] - runStart[r];
  const __m256 reach = _mm256_set1_ps(reachSq_), tiny = _mm256_set1_ps(tinySq_);
  const __m256 one = _mm256_set1_ps(1.0f);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  alignas(32) float px[kDenseMembers], py[kDenseMembers], pz[kDenseMembers];
  alignas(32) float sx[kDenseMembers], sy[kDenseMembers], sz[kDenseMembers];
  alignas(32) std::int32_t self[kDenseMembers];
  alignas(32) float cx[kChunk + 8], cy[kChunk + 8], cz[kChunk + 8];
  alignas(32) float cxyz[kChunk + 8][4];
  alignas(32) std::int32_t hit[8][kChunk + 8];

  for (std::size_t group = first; group < last; group += kDenseMembers) {
    const int members = static_cast<int>(std::min<std::size_t>(kDenseMembers, last - group));
    const int lanesUsed = (members + 7) & ~7;
    for (int m = 0; m < lanesUsed; ++m) {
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
      const int filled = static_cast<int>(std::min<std::uint32_t>(kChunk, candidates - done));
      done += static_cast<std::uint32_t>(filled);
      MergeCandidates(at, head, runEnd, filled, cx, cy, cz, cxyz);
      for (int c = filled; c < filled + 8; ++c)
        cx[c] = cy[c] = cz[c] = cxyz[c][0] = cxyz[c][1] = cxyz[c][2] = cxyz[c][3] = nan;
      for (int m = 0; m < lanesUsed; m += 8) {
        int count[8], longest = 0;
        for (int l = 0; l < 8; l += 2) {
          const __m256 ax = _mm256_set1_ps(px[m + l]), az = _mm256_set1_ps(pz[m + l]);
          const __m256 bx = _mm256_set1_ps(px[m + l + 1]), bz = _mm256_set1_ps(pz[m + l + 1]);
          int na = 0, nb = 0;
          for (int c = 0; c < filled; c += 8) {
            const __m256 qx = _mm256_load_ps(&cx[c]), qz = _mm256_load_ps(&cz[c]);
            na = Append(hit[l], na, c, WithinReach(ax, az, qx, qz, reach));
            nb = Append(hit[l + 1], nb, c, WithinReach(bx, bz, qx, qz, reach));
          }
          count[l] = na;
          count[l + 1] = nb;
          longest = std::max(longest, std::max(na, nb));
        }
        for (int l = 0; l < 8; ++l) {
          for (int h = count[l]; h < longest; ++h) hit[l][h] = filled;
        }
        const __m256 ox = _mm256_load_ps(&px[m]), oy = _mm256_load_ps(&py[m]),
                     oz = _mm256_load_ps(&pz[m]);
        __m256 ax = _mm256_load_ps(&sx[m]), ay = _mm256_load_ps(&sy[m]),
               az = _mm256_load_ps(&sz[m]);
        for (int h = 0; h < longest; ++h) {
          // Lanes 0-3 in the low halves, 4-7 in the high, then a 4x4 transpose in each half.
          const __m256 r0 =
              _mm256_insertf128_ps(_mm256_castps128_ps256(_mm_load_ps(cxyz[hit[0][h]])),
                                   _mm_load_ps(cxyz[hit[4][h]]), 1);
          const __m256 r1 =
              _mm256_insertf128_ps(_mm256_castps128_ps256(_mm_load_ps(cxyz[hit[1][h]])),
                                   _mm_load_ps(cxyz[hit[5][h]]), 1);
          const __m256 r2 =
              _mm256_insertf128_ps(_mm256_castps128_ps256(_mm_load_ps(cxyz[hit[2][h]])),
                                   _mm_load_ps(cxyz[hit[6][h]]), 1);
          const __m256 r3 =
              _mm256_insertf128_ps(_mm256_castps128_ps256(_mm_load_ps(cxyz[hit[3][h]])),
                                   _mm_load_ps(cxyz[hit[7][h]]), 1);
          const __m256 t0 = _mm256_unpacklo_ps(r0, r1), t1 = _mm256_unpackhi_ps(r0, r1);
          const __m256 t2 = _mm256_unpacklo_ps(r2, r3), t3 = _mm256_unpackhi_ps(r2, r3);
          const __m256 qx = _mm256_shuffle_ps(t0, t2, _MM_SHUFFLE(1, 0, 1, 0));
          const __m256 qy = _mm256_shuffle_ps(t0, t2, _MM_SHUFFLE(3, 2, 3, 2));
          const __m256 qz = _mm256_shuffle_ps(t1, t3, _MM_SHUFFLE(1, 0, 1, 0));
          const __m256 ex = _mm256_sub_ps(ox, qx), ey = _mm256_sub_ps(oy, qy),
                       ez = _mm256_sub_ps(oz, qz);
          const __m256 sq = _mm256_add_ps(
              _mm256_add_ps(_mm256_mul_ps(ex, ex), _mm256_mul_ps(ey, ey)), _mm256_mul_ps(ez, ez));
          // Within reach and not within 1e-5 (whose zero vectors add nothing); false for the
          // padding.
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
