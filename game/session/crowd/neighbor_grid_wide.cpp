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

// Adds to eight members' sums (a member a lane) the unit vectors away from the candidates
// list[0..n), in that order, with crowd_math::UnitOrZero's operations: candidate c at
// cx[kStride * c], cy[kStride * c], cz[kStride * c]. Candidates out of reach, or within 1e-5
// (whose zero vectors add nothing), add nothing.
template <int kStride>
__attribute__((target("avx2"))) inline void AddUnits(const float* px, const float* py,
                                                     const float* pz, float* sx, float* sy,
                                                     float* sz, const std::int32_t* list, int n,
                                                     const float* cx, const float* cy,
                                                     const float* cz, __m256 reach, __m256 tiny) {
  const __m256 one = _mm256_set1_ps(1.0f);
  const __m256 ox = _mm256_load_ps(px), oy = _mm256_load_ps(py), oz = _mm256_load_ps(pz);
  __m256 ax = _mm256_load_ps(sx), ay = _mm256_load_ps(sy), az = _mm256_load_ps(sz);
  for (int i = 0; i < n; ++i) {
    const std::size_t j = static_cast<std::size_t>(kStride) * static_cast<std::size_t>(list[i]);
    const __m256 ex = _mm256_sub_ps(ox, _mm256_broadcast_ss(&cx[j]));
    const __m256 ey = _mm256_sub_ps(oy, _mm256_broadcast_ss(&cy[j]));
    const __m256 ez = _mm256_sub_ps(oz, _mm256_broadcast_ss(&cz[j]));
    const __m256 sq = _mm256_add_ps(_mm256_add_ps(_mm256_mul_ps(ex, ex), _mm256_mul_ps(ey, ey)),
                                    _mm256_mul_ps(ez, ez));
    const __m256 take =
        _mm256_and_ps(_mm256_cmp_ps(sq, reach, _CMP_LE_OQ), _mm256_cmp_ps(sq, tiny, _CMP_GT_OQ));
    const __m256 inv = _mm256_div_ps(one, _mm256_sqrt_ps(sq));
    ax = _mm256_add_ps(ax, _mm256_and_ps(take, _mm256_mul_ps(ex, inv)));
    ay = _mm256_add_ps(ay, _mm256_and_ps(take, _mm256_mul_ps(ey, inv)));
    az = _mm256_add_ps(az, _mm256_and_ps(take, _mm256_mul_ps(ez, inv)));
  }
  _mm256_store_ps(sx, ax);
  _mm256_store_ps(sy, ay);
  _mm256_store_ps(sz, az);
}

// The box over x and z of members' coordinates. A NaN coordinate is left out: its member
// has no neighbours at all.
struct Box {
  float x0, x1, z0, z1;
};

Box BoxOf(const float* xs, const float* zs, int members) {
  const float inf = std::numeric_limits<float>::infinity();
  Box b{inf, -inf, inf, -inf};
  for (int m = 0; m < members; ++m) {
    if (xs[m] < b.x0) b.x0 = xs[m];
    if (xs[m] > b.x1) b.x1 = xs[m];
    if (zs[m] < b.z0) b.z0 = zs[m];
    if (zs[m] > b.z1) b.z1 = zs[m];
  }
  return b;
}

// The lanes of eight candidates that may be within reach of a member in the box: those
// within reach over x and z of the box. Rounding is monotonic, so no member in the box is
// nearer a candidate than the box is, and every neighbour passes (NaN passes too).
__attribute__((target("avx2"))) inline int NearBox(__m256 x0, __m256 x1, __m256 z0, __m256 z1,
                                                   __m256 qx, __m256 qz, __m256 reach) {
  const __m256 zero = _mm256_setzero_ps();
  const __m256 dx =
      _mm256_max_ps(_mm256_max_ps(_mm256_sub_ps(x0, qx), _mm256_sub_ps(qx, x1)), zero);
  const __m256 dz =
      _mm256_max_ps(_mm256_max_ps(_mm256_sub_ps(z0, qz), _mm256_sub_ps(qz, z1)), zero);
  const __m256 sq = _mm256_add_ps(_mm256_mul_ps(dx, dx), _mm256_mul_ps(dz, dz));
  return _mm256_movemask_ps(_mm256_cmp_ps(sq, reach, _CMP_NGT_UQ));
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

// Puts a few member indices in ascending order: each window of indices is marked in a
// bitmap, with a word of marks over its words, and read back.
class IndexOrder {
 public:
  IndexOrder() {
    std::fill(std::begin(words_), std::end(words_), std::uint64_t{0});
    for (auto& s : summary_) std::fill(std::begin(s), std::end(s), std::uint64_t{0});
  }

  // Writes the n distinct indices idx[0..n), all in [lowest, highest], to out[0..n) in
  // ascending order; out has room for n + 1.
  void Sorted(const std::uint32_t* idx, int n, std::uint32_t lowest, std::uint32_t highest,
              std::int32_t* out) {
    int o = 0;
    for (std::uint64_t base = lowest & ~(kSpan - 1); base <= highest; base += kSpan) {
      for (int i = 0; i < n; ++i) {
        const std::uint64_t at = static_cast<std::uint64_t>(idx[i]) - base;
        if (at >= kSpan) continue;
        words_[at >> 6] |= std::uint64_t{1} << (at & 63u);
        // Four copies of the marks, taken in turn: consecutive indices often mark the same
        // word, and one copy would make each mark wait for the last.
        summary_[i & 3][at >> 12] |= std::uint64_t{1} << ((at >> 6) & 63u);
      }
      const std::uint64_t from = lowest > base ? (lowest - base) >> 12 : 0;
      const std::uint64_t to = std::min<std::uint64_t>(kSummaryWords - 1, (highest - base) >> 12);
      for (std::uint64_t s = from; s <= to; ++s) {
        std::uint64_t marked = summary_[0][s] | summary_[1][s] | summary_[2][s] | summary_[3][s];
        summary_[0][s] = summary_[1][s] = summary_[2][s] = summary_[3][s] = 0;
        for (; marked != 0; marked &= marked - 1) {
          const std::uint64_t w = 64u * s + static_cast<std::uint64_t>(__builtin_ctzll(marked));
          std::uint64_t bits = words_[w];
          words_[w] = 0;
          const std::uint64_t at = base + 64u * w;
          // A word mostly holds one mark or two: those without a branch that would go either
          // way (an empty word's spare write lands where the next one goes, or past n).
          out[o++] =
              static_cast<std::int32_t>(at + static_cast<std::uint64_t>(__builtin_ctzll(bits)));
          bits &= bits - 1;
          out[o] = static_cast<std::int32_t>(
              at + static_cast<std::uint64_t>(__builtin_ctzll(bits | (std::uint64_t{1} << 63))));
          o += bits != 0 ? 1 : 0;
          bits &= bits - 1;
          for (; bits != 0; bits &= bits - 1)
            out[o++] =
                static_cast<std::int32_t>(at + static_cast<std::uint64_t>(__builtin_ctzll(bits)));
        }
      }
    }
  }

 private:
  static constexpr int kWords = 1024, kSummaryWords = kWords / 64;
  static constexpr std::uint64_t kSpan = 64u * kWords;
  std::uint64_t words_[kWords];
  std::uint64_t summary_[4][kSummaryWords];
};

// Sparse cells go by blocks of up to eight members that follow each other along a row of
// cells, spanning at most this many columns, with at most this many slots around them;
// blocks of fewer members go member by member.
constexpr std::uint32_t kBlockSpan = 3;
constexpr int kBlockSlots = 512;
constexpr int kMinBlock = 6;

}  // namespace

__attribute__((target("avx2"))) void NeighborGrid::BlockSumsWide(std::size_t first,
                                                                 std::size_t last,
                                                                 engine::Vec3* sums) const {
  const __m256 reach = _mm256_set1_ps(reachSq_), tiny = _mm256_set1_ps(tinySq_);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  alignas(32) float px[8], py[8], pz[8], sx[8], sy[8], sz[8];
  alignas(32) std::int32_t list[kBlockSlots + 8];
  std::uint32_t idx[kBlockSlots + 8];
  IndexOrder order;
  std::size_t single = first;  // the first member not yet summed
  for (std::size_t k = first; k < last;) {
    // Cells of different rows lie at least three apart (the border columns between them),
    // so a block spans one row.
    static_assert(kBlockSpan <= 3);
    const std::uint32_t cell = cell_[k];
    std::size_t e = k + 1;
    while (e < last && e - k < 8 && cell_[e] - cell < kBlockSpan) ++e;
    const int members = static_cast<int>(e - k);
    if (members < kMinBlock) {
      k = e;
      continue;
    }
    // The three rows of cells around the block's, from the column left of its first member
    // to the column right of its last.
    std::uint32_t from[3], to[3];
    std::uint32_t slots = 0;
    for (int r = 0; r < 3; ++r) {
      const std::int64_t row = static_cast<std::int64_t>(r - 1) * stride_;
      from[r] = cellStart_[static_cast<std::size_t>(cell + row - 1)];
      to[r] = cellStart_[static_cast<std::size_t>(cell_[e - 1] + row + 2)];
      slots += to[r] - from[r];
    }
    if (slots > kBlockSlots) {
      k = e;
      continue;
    }
    if (single < k) SparseSums(single, k, sums);
    for (int m = 0; m < 8; ++m) {
      const bool real = m < members;
      const std::size_t s = k + static_cast<std::size_t>(real ? m : 0);
      px[m] = real ? xs_[s] : nan;
      py[m] = real ? ys_[s] : nan;
      pz[m] = real ? zs_[s] : nan;
      sx[m] = sy[m] = sz[m] = 0.0f;
    }
    const Box box = BoxOf(px, pz, members);
    const __m256 x0 = _mm256_set1_ps(box.x0), x1 = _mm256_set1_ps(box.x1);
    const __m256 z0 = _mm256_set1_ps(box.z0), z1 = _mm256_set1_ps(box.z1);
    int n = 0;
    for (int r = 0; r < 3; ++r) {
      for (std::uint32_t c = from[r]; c < to[r]; c += 8) {
        const std::uint32_t left = to[r] - c;
        const int valid = left >= 8 ? 0xff : (1 << left) - 1;
        n = Append(list, n, static_cast<int>(c),
                   valid & NearBox(x0, x1, z0, z1, _mm256_loadu_ps(&xs_[c]),
                                   _mm256_loadu_ps(&zs_[c]), reach));
      }
    }
    std::uint32_t lowest = std::numeric_limits<std::uint32_t>::max(), highest = 0;
    for (int i = 0; i < n; ++i) {
      idx[i] = index_[static_cast<std::size_t>(list[i])];
      lowest = std::min(lowest, idx[i]);
      highest = std::max(highest, idx[i]);
    }
    order.Sorted(idx, n, lowest, highest, list);
    // The candidates' coordinates straight from byIndex_.
    static_assert(sizeof(engine::Vec3) == 3 * sizeof(float), "Vec3 is three packed floats");
    const float* q = &byIndex_.data()->x;
    AddUnits<3>(px, py, pz, sx, sy, sz, list, n, q, q + 1, q + 2, reach, tiny);
    for (int m = 0; m < members; ++m)
      sums[index_[k + static_cast<std::size_t>(m)]] = engine::Vec3(sx[m], sy[m], sz[m]);
    single = k = e;
  }
  if (single < last) SparseSums(single, last, sums);
}

__attribute__((target("avx2"))) void NeighborGrid::DenseSumsWide(std::size_t first,
                                                                 std::size_t last,
                                                                 engine::Vec3* sums) const {
  std::uint32_t runStart[9] = {}, runEnd[9] = {};
  const int runCount = RunsAround(static_cast<std::int32_t>(cell_[first]), runStart, runEnd);
  std::uint32_t candidates = 0;
  for (int r = 0; r < runCount; ++r) candidates += runEnd[r] - runStart[r];
  const __m256 reach = _mm256_set1_ps(reachSq_), tiny = _mm256_set1_ps(tinySq_);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  alignas(32) float px[kDenseMembers], py[kDenseMembers], pz[kDenseMembers];
  alignas(32) float sx[kDenseMembers], sy[kDenseMembers], sz[kDenseMembers];
  alignas(32) std::int32_t self[kDenseMembers];
  alignas(32) float gx[kDenseMembers], gz[kDenseMembers];
  std::uint8_t order[kDenseMembers];
  // Each block's box over x and z.
  Box box[kBlocks];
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
    for (int b = 0; b < blocks; ++b)
      box[b] = BoxOf(&px[8 * b], &pz[8 * b], std::min(8, members - 8 * b));
    CandidateStream stream(index_.data(), byIndex_.data(), runStart, runEnd, runCount);
    for (std::uint32_t done = 0; done < candidates;) {
      const int filled = static_cast<int>(std::min<std::uint32_t>(kChunk, candidates - done));
      done += static_cast<std::uint32_t>(filled);
      stream.Next(filled, cx, cy, cz);
      for (int c = filled; c < filled + 8; ++c) cx[c] = cy[c] = cz[c] = nan;
      for (int b = 0; b < blocks; ++b) {
        // The candidates near the block, then their unit vectors a member a lane.
        const __m256 x0 = _mm256_set1_ps(box[b].x0), x1 = _mm256_set1_ps(box[b].x1);
        const __m256 z0 = _mm256_set1_ps(box[b].z0), z1 = _mm256_set1_ps(box[b].z1);
        int n = 0;
        for (int c = 0; c < filled; c += 8) {
          n = Append(
              list, n, c,
              NearBox(x0, x1, z0, z1, _mm256_load_ps(&cx[c]), _mm256_load_ps(&cz[c]), reach));
        }
        const int m = 8 * b;
        AddUnits<1>(&px[m], &py[m], &pz[m], &sx[m], &sy[m], &sz[m], list, n, cx, cy, cz, reach,
                    tiny);
      }
    }
    for (int m = 0; m < members; ++m) sums[self[m]] = engine::Vec3(sx[m], sy[m], sz[m]);
  }
}

#endif
