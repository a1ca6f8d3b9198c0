#pragma once
// Uniform grid over the ground plane (x, z) for a layer of many small colliders, such as a
// crowd: each collider is filed under the cell of its box centre, cells sized to the crowd's
// spacing, and the whole grid is filed anew (one counting sort) whenever anything moved. The
// few colliders far larger than the rest go to a list every query scans. Casts visit cells in
// square rings around their origin and the boxes of a ring nearest first, and stop at the
// first ring that cannot hold anything nearer than the best hit so far. Queries are
// read-only.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/physics/cast_filter.h"
#include "engine/physics/collider_item.h"

namespace engine::physics_detail {

class ColliderGrid {
 public:
  // Files the live items. False (and the grid left empty) when too many of them are large
  // for a grid to pay off.
  bool Build(const std::vector<ColliderItem>& items);
  void Clear();
  // Bounds of the filed boxes (the large ones left out).
  const Aabb& filedBounds() const { return filed_; }

  // fn(slot) for every collider whose box overlaps `box`.
  template <class Fn>
  void QueryBox(const Aabb& box, bool withTriggers, Fn&& fn) const;

  // The contract of ColliderTree::QueryRay: fn(slot, id, maxT) returns the new maxT.
  template <class Fn>
  void QueryRay(CastFilter& filter, bool withTriggers, Fn&& fn) const;

 private:
  static constexpr std::uint32_t kTrigger = 0x80000000u;  // in tag_, above the slot
  static constexpr std::size_t kPad = 4;  // empty boxes past the end, for four-wide reads
  static constexpr int kBatch = 128;      // boxes a ring sorts at once

  int CellX(float x) const { return Cell(x, originX_, nx_); }
  int CellZ(float z) const { return Cell(z, originZ_, nz_); }
  int Cell(float v, float origin, int count) const {
    const float f = (v - origin) * invCell_;
    if (!(f > 0.0f)) return 0;  // NaN too
    if (f >= static_cast<float>(count - 1)) return count - 1;
    return static_cast<int>(f);
  }
  Aabb BoxAt(std::size_t k) const {
    Aabb b;
    b.min = Vec3(minX_[k], minY_[k], minZ_[k]);
    b.max = Vec3(maxX_[k], maxY_[k], maxZ_[k]);
    return b;
  }
  // The cuts Gather makes, loosely (what they let through is cut exactly when visited): the
  // swept bounds of a finite cast and the distance cut of a touching one.
  struct Cut {
    explicit Cut(const CastFilter& filter, bool withTriggers);
    Vec3 o;
    Aabb swept;
    bool finite;
    float distance2;
    std::uint32_t skip;  // tag bits that rule an entry out
#if defined(__SSE2__)
    __m128 ox, oy, oz, sx0, sy0, sz0, sx1, sy1, sz1, cut;
#endif
  };
  // Appends the entries in [begin, end) that pass `cut`, with their squared distances from
  // the cast's origin; returns the new count.
  int Gather(std::uint32_t begin, std::uint32_t end, const Cut& cut, float* distances,
             std::uint32_t* found, int count) const;

  float originX_ = 0.0f;
  float originZ_ = 0.0f;
  float cell_ = 1.0f;
  float invCell_ = 1.0f;
  Aabb filed_;          // bounds of the filed boxes
  float reach_ = 0.0f;  // largest half extent (x or z) of a filed box
  float slack_ = 0.0f;  // rounding allowance of the cell bounds
  int nx_ = 0;
  int nz_ = 0;
  std::vector<std::uint32_t> start_;  // cell (z * nx_ + x) -> first entry; one past the end last
  // The filed entries by cell, in item order within a cell, followed by kPad empty boxes.
  std::vector<float> minX_, minY_, minZ_, maxX_, maxY_, maxZ_;
  std::vector<std::uint32_t> tag_;  // slot | kTrigger
  bool filedTriggers_ = false;      // whether any tag_ has kTrigger
  std::vector<std::int64_t> ids_;
  std::vector<ColliderItem> large_;
  // Scratch while filing, by item.
  std::vector<std::uint32_t> cellOf_;
  std::vector<float> centreX_, centreZ_, extent_;
};

template <class Fn>
void ColliderGrid::QueryBox(const Aabb& box, bool withTriggers, Fn&& fn) const {
  for (const ColliderItem& e : large_) {
    if ((withTriggers || !e.trigger) && e.box.Overlaps(box)) fn(e.slot);
  }
  if (nx_ == 0 || !filed_.Overlaps(box)) return;
  const int x0 = CellX(box.min.x - reach_ - slack_), x1 = CellX(box.max.x + reach_ + slack_);
  const int z0 = CellZ(box.min.z - reach_ - slack_), z1 = CellZ(box.max.z + reach_ + slack_);
  for (int z = z0; z <= z1; ++z) {
    const std::uint32_t* row = start_.data() + static_cast<std::size_t>(z) * nx_;
    for (std::uint32_t k = row[x0]; k < row[x1 + 1]; ++k) {
      if ((withTriggers || !(tag_[k] & kTrigger)) && BoxAt(k).Overlaps(box))
        fn(tag_[k] & ~kTrigger);
    }
  }
}

inline ColliderGrid::Cut::Cut(const CastFilter& filter, bool withTriggers)
    : o(filter.origin()),
      swept(filter.swept()),
      finite(filter.finite()),
      distance2(filter.maxT() == 0.0f ? filter.touchCut() * filter.touchCut() * 1.0001f + 1e-12f
                                      : kInf),
      skip(withTriggers ? 0u : kTrigger) {
#if defined(__SSE2__)
  ox = _mm_set1_ps(o.x);
  oy = _mm_set1_ps(o.y);
  oz = _mm_set1_ps(o.z);
  sx0 = _mm_set1_ps(swept.min.x);
  sy0 = _mm_set1_ps(swept.min.y);
  sz0 = _mm_set1_ps(swept.min.z);
  sx1 = _mm_set1_ps(swept.max.x);
  sy1 = _mm_set1_ps(swept.max.y);
  sz1 = _mm_set1_ps(swept.max.z);
  cut = _mm_set1_ps(distance2);
#endif
}

inline int ColliderGrid::Gather(std::uint32_t begin, std::uint32_t end, const Cut& c,
                                float* distances, std::uint32_t* found, int count) const {
  std::uint32_t k = begin;
#if defined(__SSE2__)
  if (c.finite) {
    const __m128 zero = _mm_setzero_ps();
    for (; k < end; k += 4) {
      const __m128 lox = _mm_loadu_ps(&minX_[k]), loy = _mm_loadu_ps(&minY_[k]);
      const __m128 loz = _mm_loadu_ps(&minZ_[k]), hix = _mm_loadu_ps(&maxX_[k]);
      const __m128 hiy = _mm_loadu_ps(&maxY_[k]), hiz = _mm_loadu_ps(&maxZ_[k]);
      __m128 in = _mm_and_ps(_mm_cmple_ps(lox, c.sx1), _mm_cmpge_ps(hix, c.sx0));
      in = _mm_and_ps(in, _mm_and_ps(_mm_cmple_ps(loy, c.sy1), _mm_cmpge_ps(hiy, c.sy0)));
      in = _mm_and_ps(in, _mm_and_ps(_mm_cmple_ps(loz, c.sz1), _mm_cmpge_ps(hiz, c.sz0)));
      const __m128 dx = _mm_max_ps(_mm_max_ps(_mm_sub_ps(lox, c.ox), _mm_sub_ps(c.ox, hix)), zero);
      const __m128 dy = _mm_max_ps(_mm_max_ps(_mm_sub_ps(loy, c.oy), _mm_sub_ps(c.oy, hiy)), zero);
      const __m128 dz = _mm_max_ps(_mm_max_ps(_mm_sub_ps(loz, c.oz), _mm_sub_ps(c.oz, hiz)), zero);
      const __m128 dd =
          _mm_add_ps(_mm_add_ps(_mm_mul_ps(dx, dx), _mm_mul_ps(dy, dy)), _mm_mul_ps(dz, dz));
      in = _mm_and_ps(in, _mm_cmple_ps(dd, c.cut));
      int lanes = _mm_movemask_ps(in);
      if (end - k < 4) lanes &= (1 << (end - k)) - 1;
      if (lanes == 0) continue;
      alignas(16) float d[4];
      _mm_store_ps(d, dd);
      for (; lanes != 0; lanes &= lanes - 1) {
        const int l = __builtin_ctz(static_cast<unsigned>(lanes));
        if (c.skip != 0 && (tag_[k + l] & c.skip) != 0) continue;
        distances[count] = d[l];
        found[count++] = k + l;
      }
    }
    return count;
  }
#endif
  const Aabb& s = c.swept;
  for (; k < end; ++k) {
    if (c.skip != 0 && (tag_[k] & c.skip) != 0) continue;
    const Aabb b = BoxAt(k);
    const bool in =
        !c.finite || ((b.min.x <= s.max.x) & (b.max.x >= s.min.x) & (b.min.y <= s.max.y) &
                      (b.max.y >= s.min.y) & (b.min.z <= s.max.z) & (b.max.z >= s.min.z));
    const float d = CastFilter::SqrDistance(c.o, b);
    if (!in || !(d <= c.distance2)) continue;
    distances[count] = d;
    found[count++] = k;
  }
  return count;
}

template <class Fn>
void ColliderGrid::QueryRay(CastFilter& filter, bool withTriggers, Fn&& fn) const {
  for (const ColliderItem& e : large_) {
    if ((withTriggers || !e.trigger) && filter.Passes(e.box))
      filter.Lower(fn(e.slot, e.id, filter.maxT()));
  }
  if (nx_ == 0 || !filter.Passes(filed_)) return;
  float distances[kBatch];
  std::uint32_t found[kBatch];
  int count = 0;
  // Visits what was gathered, nearest box first: the first few visits usually find the hit
  // that cuts off the rest.
  auto drain = [&] {
    while (count > 0) {
      int best = 0;
      for (int i = 1; i < count; ++i) best = distances[i] < distances[best] ? i : best;
      // Once the cast touches something, the rest are all farther than the nearest left.
      if (filter.maxT() == 0.0f &&
          distances[best] > filter.touchCut() * filter.touchCut() * 1.0001f + 1e-12f) {
        count = 0;
        return;
      }
      const std::uint32_t k = found[best];
      found[best] = found[--count];
      distances[best] = distances[count];
      if (filter.Passes(BoxAt(k))) filter.Lower(fn(tag_[k] & ~kTrigger, ids_[k], filter.maxT()));
    }
  };
  int x0 = 0, x1 = nx_ - 1, z0 = 0, z1 = nz_ - 1;
  auto clip = [&] {
    if (!filter.finite()) return;
    const Aabb& s = filter.swept();
    x0 = CellX(s.min.x - reach_ - slack_);
    x1 = CellX(s.max.x + reach_ + slack_);
    z0 = CellZ(s.min.z - reach_ - slack_);
    z1 = CellZ(s.max.z + reach_ + slack_);
  };
  clip();
  // In square rings around the origin. Cells of ring k >= 1 lie at least (k - 1)
  // cells from o in x or z, so their boxes at least that less reach_ (Chebyshev distance,
  // which never exceeds the Euclidean one).
  const Vec3 o = filter.origin();
  const Vec3 d = filter.direction();
  const float along = std::max(std::fabs(d.x), std::fabs(d.z));
  const int cx = CellX(o.x), cz = CellZ(o.z);
  // The cuts change only when a drain visits something, so they are made anew after one.
  // Without filed triggers no entry's tag needs reading before it is visited.
  const bool all = withTriggers || !filedTriggers_;
  Cut cut(filter, all);
  auto drainAndCut = [&] {
    const int before = count;
    drain();
    if (before > 0) cut = Cut(filter, all);
  };
  auto gather = [&](int z, int xa, int xb) {
    const std::uint32_t* row = start_.data() + static_cast<std::size_t>(z) * nx_;
    for (std::uint32_t k = row[xa], end = row[xb + 1]; k < end;) {
      const std::uint32_t to = std::min<std::uint32_t>(end, k + (kBatch - count) / 4 * 4);
      count = Gather(k, to, cut, distances, found, count);
      k = to;
      if (kBatch - count < 4) drainAndCut();
    }
  };
  // The origin's cell and the ring around it first, row by row.
  for (int z = std::max(z0, cz - 1); z <= std::min(z1, cz + 1); ++z) {
    const int xa = std::max(x0, cx - 1), xb = std::min(x1, cx + 1);
    if (xa <= xb) gather(z, xa, xb);
  }
  for (int ring = 2;; ++ring) {
    drainAndCut();
    const float gap = static_cast<float>(ring - 1) * cell_ - reach_ - slack_;
    if (filter.maxT() == 0.0f && gap > filter.touchCut()) return;
    if (filter.finite() && gap > filter.maxT() * along + filter.grow()) return;
    clip();
    if (cx - ring < x0 && cx + ring > x1 && cz - ring < z0 && cz + ring > z1) return;
    const int xa = std::max(x0, cx - ring), xb = std::min(x1, cx + ring);
    if (xa <= xb) {
      if (cz - ring >= z0) gather(cz - ring, xa, xb);
      if (cz + ring <= z1) gather(cz + ring, xa, xb);
    }
    const int za = std::max(z0, cz - ring + 1), zb = std::min(z1, cz + ring - 1);
    for (int z = za; z <= zb; ++z) {
      if (cx - ring >= x0) gather(z, cx - ring, cx - ring);
      if (cx + ring <= x1) gather(z, cx + ring, cx + ring);
    }
  }
}

}  // namespace engine::physics_detail
