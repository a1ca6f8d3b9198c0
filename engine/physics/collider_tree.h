#pragma once
// Bounding volume hierarchy over the colliders of one layer. Moving colliders only refit the
// boxes; the topology is rebuilt when new colliders pile up, removed ones leave holes or the
// refitted tree has grown much worse than a fresh one. Queries are read-only and may run on
// several threads at once once Prepare() has run on the main thread.
#include <algorithm>
#include <cstdint>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/physics/shape_geometry.h"

namespace engine::physics_detail {

class ColliderTree {
 public:
  static constexpr std::uint32_t kNone = 0xFFFFFFFFu;

  // `id` orders colliders for tie breaks (creation order).
  void Insert(std::uint32_t slot, const Aabb& box, bool trigger, std::int64_t id);
  void Update(std::uint32_t slot, const Aabb& box, bool trigger);
  void Remove(std::uint32_t slot);
  // Update() of the box alone for a collider already in the tree, without noting the move:
  // callers on several threads (distinct slots) call NoteMovedBoxes() once afterwards.
  void SetBox(std::uint32_t slot, const Aabb& box) { items_[positions_[slot]].box = box; }
  void NoteMovedBoxes() { boxesDirty_ = true; }
  bool Contains(std::uint32_t slot) const {
    return slot < positions_.size() && positions_[slot] != kNone;
  }
  std::size_t size() const { return live_; }

  // Brings the hierarchy up to date; call on the main thread before querying. Colliders
  // added since the last build are scanned one by one by every query, so batches of
  // thousands ask for a rebuild sooner (`forBatch`) than single queries do.
  void Prepare(bool forBatch = false);

  // fn(slot) for every collider whose box overlaps `box`.
  template <class Fn>
  void QueryBox(const Aabb& box, bool withTriggers, Fn&& fn) const;

  // Visits the colliders whose boxes, grown by `grow`, the ray o + t d (0 <= t <= maxT) passes;
  // fn(slot, id, maxT) may lower maxT to prune farther colliders. Candidates at the current
  // maxT are still visited so callers can break ties, except that once maxT is 0 only
  // colliders whose boxes lie within `touchCut` of o (which the caller may lower as it goes)
  // are visited.
  template <class Fn>
  void QueryRay(Vec3 o, Vec3 d, float maxT, float grow, bool withTriggers, const float& touchCut,
                Fn&& fn) const;

 private:
  struct Node {
    Aabb box;
    std::uint32_t first = 0;  // leaf: first item; inner: left child (right child follows it)
    std::uint32_t count = 0;  // items in a leaf, 0 for inner nodes
  };
  struct Item {
    Aabb box;
    std::uint32_t slot = kNone;  // kNone: removed
    bool trigger = false;
    std::int64_t id = 0;
  };
  // The hierarchy again with four children per node, their boxes side by side, for short
  // casts: half the levels, and each level's four tests free of branches.
  struct alignas(16) WideNode {
    float minX[4], minY[4], minZ[4], maxX[4], maxY[4], maxZ[4];  // spare lanes: empty boxes
    std::uint32_t child[4];  // a WideNode, or kWideLeaf | a leaf of nodes_; kNone: spare
  };
  static constexpr std::uint32_t kWideLeaf = 0x80000000u;
  static constexpr std::uint32_t kLeafSize = 4;
  static constexpr int kMaxDepth = 64;

  void Rebuild();
  void Build(std::uint32_t node, std::uint32_t begin, std::uint32_t end, int depth);
  void Refit();
  void BuildWide();
  std::uint32_t BuildWide(std::uint32_t node);
  // QueryRay for a cast hardly longer than it is wide, on the four-wide hierarchy.
  template <class Visit>
  void QueryShort(Vec3 o, float& maxT, const float& touchCut, const Aabb& swept,
                  Visit&& visit) const;
  static float SqrDistance(Vec3 p, const Aabb& b);
  static bool RayHitsBox(const Aabb& b, Vec3 o, Vec3 inv, const bool* flat, float grow, float maxT);

  std::vector<Node> nodes_;
  std::vector<WideNode> wide_;            // empty while the root is a leaf
  std::vector<Item> items_;               // [0, built_) belong to nodes_, the rest are loose
  std::vector<std::uint32_t> positions_;  // slot -> index into items_
  std::vector<std::uint32_t> codes_;      // Morton codes of the items while building
  std::uint32_t built_ = 0;
  std::size_t live_ = 0;
  std::size_t dead_ = 0;
  bool boxesDirty_ = false;
  float builtCost_ = 0.0f;
};

template <class Fn>
void ColliderTree::QueryBox(const Aabb& box, bool withTriggers, Fn&& fn) const {
  auto visitItem = [&](const Item& it) {
    if (it.slot != kNone && (withTriggers || !it.trigger) && it.box.Overlaps(box)) fn(it.slot);
  };
  if (!nodes_.empty()) {
    std::uint32_t stack[kMaxDepth + 2];
    int top = 0;
    stack[top++] = 0;
    while (top > 0) {
      const Node& n = nodes_[stack[--top]];
      if (!n.box.Overlaps(box)) continue;
      if (n.count > 0) {
        for (std::uint32_t i = n.first; i < n.first + n.count; ++i) visitItem(items_[i]);
      } else {
        stack[top++] = n.first + 1;
        stack[top++] = n.first;
      }
    }
  }
  for (std::size_t i = built_; i < items_.size(); ++i) visitItem(items_[i]);
}

template <class Fn>
void ColliderTree::QueryRay(Vec3 o, Vec3 d, float maxT, float grow, bool withTriggers,
                            const float& touchCut, Fn&& fn) const {
  bool flat[3];
  Vec3 inv;
  for (int i = 0; i < 3; ++i) {
    flat[i] = d[i] > -1e-12f && d[i] < 1e-12f;
    inv[i] = flat[i] ? 0.0f : 1.0f / d[i];
  }
  // Bounds of the swept sphere up to maxT: a cheap first cut before the slab test, and the
  // whole cut for the short casts of a crowd.
  const bool finite = maxT < kInf;
  Aabb swept;
  auto sweep = [&] {
    if (!finite) return;
    swept.min = glm::min(o, o + d * maxT) - Vec3(grow);
    swept.max = glm::max(o, o + d * maxT) + Vec3(grow);
  };
  sweep();
  // For a cast hardly longer than it is wide the slab test culls little beyond the box.
  const bool boxOnly = finite && maxT <= 2.0f * grow;
  auto passes = [&](const Aabb& b) {
    if (finite && !b.Overlaps(swept)) return false;
    if (maxT == 0.0f) return SqrDistance(o, b) <= touchCut * touchCut;
    return boxOnly || RayHitsBox(b, o, inv, flat, grow, maxT);
  };
  auto visitItem = [&](const Item& it) {
    if (it.slot == kNone || (!withTriggers && it.trigger) || !passes(it.box)) {
      return;
    }
    const float next = fn(it.slot, it.id, maxT);
    if (next < maxT) {
      maxT = next;
      sweep();
    }
  };
  if (boxOnly && !wide_.empty()) {
    QueryShort(o, maxT, touchCut, swept, [&](const Node& leaf) {
      for (std::uint32_t i = leaf.first; i < leaf.first + leaf.count; ++i) visitItem(items_[i]);
    });
  } else if (!nodes_.empty()) {
    std::uint32_t stack[kMaxDepth + 2];
    int top = 0;
    stack[top++] = 0;
    while (top > 0) {
      const Node& n = nodes_[stack[--top]];
      if (!passes(n.box)) continue;
      if (n.count > 0) {
        for (std::uint32_t i = n.first; i < n.first + n.count; ++i) visitItem(items_[i]);
      } else if (boxOnly) {
        // Subtree nearer the origin first: a short cast often starts touching several
        // colliders, and finding the nearest early lets the distance cut skip the rest.
        const bool leftFirst =
            SqrDistance(o, nodes_[n.first].box) <= SqrDistance(o, nodes_[n.first + 1].box);
        stack[top++] = leftFirst ? n.first + 1 : n.first;
        stack[top++] = leftFirst ? n.first : n.first + 1;
      } else {
        // Nearer child on top of the stack, so maxT shrinks sooner.
        const bool leftFirst =
            glm::dot(nodes_[n.first].box.min + nodes_[n.first].box.max -
                         nodes_[n.first + 1].box.min - nodes_[n.first + 1].box.max,
                     d) <= 0.0f;
        stack[top++] = leftFirst ? n.first + 1 : n.first;
        stack[top++] = leftFirst ? n.first : n.first + 1;
      }
    }
  }
  for (std::size_t i = built_; i < items_.size(); ++i) visitItem(items_[i]);
}

template <class Visit>
void ColliderTree::QueryShort(Vec3 o, float& maxT, const float& touchCut, const Aabb& swept,
                              Visit&& visit) const {
  // Children nearer the origin are visited first, as in the binary search; each entry keeps
  // its squared distance, so one that a nearer touch has since ruled out is dropped unread.
  struct Entry {
    std::uint32_t node;
    float distance;
  };
  Entry stack[3 * kMaxDepth + 4];
  int top = 0;
  stack[top++] = {0, 0.0f};
  while (top > 0) {
    const Entry e = stack[--top];
    if (maxT == 0.0f && e.distance > touchCut * touchCut) continue;
    if (e.node & kWideLeaf) {
      visit(nodes_[e.node & ~kWideLeaf]);
      continue;
    }
    const WideNode& w = wide_[e.node];
    const float cut = maxT == 0.0f ? touchCut * touchCut : kInf;
    alignas(16) float d[4];
    int passing = 0;
#if defined(__SSE2__)
    {
      const __m128 zero = _mm_setzero_ps();
      const __m128 lox = _mm_load_ps(w.minX), loy = _mm_load_ps(w.minY), loz = _mm_load_ps(w.minZ);
      const __m128 hix = _mm_load_ps(w.maxX), hiy = _mm_load_ps(w.maxY), hiz = _mm_load_ps(w.maxZ);
      const __m128 ox = _mm_set1_ps(o.x), oy = _mm_set1_ps(o.y), oz = _mm_set1_ps(o.z);
      const __m128 dx = _mm_max_ps(_mm_max_ps(_mm_sub_ps(lox, ox), _mm_sub_ps(ox, hix)), zero);
      const __m128 dy = _mm_max_ps(_mm_max_ps(_mm_sub_ps(loy, oy), _mm_sub_ps(oy, hiy)), zero);
      const __m128 dz = _mm_max_ps(_mm_max_ps(_mm_sub_ps(loz, oz), _mm_sub_ps(oz, hiz)), zero);
      const __m128 dd =
          _mm_add_ps(_mm_add_ps(_mm_mul_ps(dx, dx), _mm_mul_ps(dy, dy)), _mm_mul_ps(dz, dz));
      _mm_store_ps(d, dd);
      __m128 in = _mm_and_ps(_mm_cmple_ps(lox, _mm_set1_ps(swept.max.x)),
                             _mm_cmpge_ps(hix, _mm_set1_ps(swept.min.x)));
      in = _mm_and_ps(in, _mm_and_ps(_mm_cmple_ps(loy, _mm_set1_ps(swept.max.y)),
                                     _mm_cmpge_ps(hiy, _mm_set1_ps(swept.min.y))));
      in = _mm_and_ps(in, _mm_and_ps(_mm_cmple_ps(loz, _mm_set1_ps(swept.max.z)),
                                     _mm_cmpge_ps(hiz, _mm_set1_ps(swept.min.z))));
      in = _mm_and_ps(in, _mm_cmple_ps(dd, _mm_set1_ps(cut)));
      passing = _mm_movemask_ps(in);
    }
#else
    for (int l = 0; l < 4; ++l) {
      const float dx = std::max(std::max(w.minX[l] - o.x, o.x - w.maxX[l]), 0.0f);
      const float dy = std::max(std::max(w.minY[l] - o.y, o.y - w.maxY[l]), 0.0f);
      const float dz = std::max(std::max(w.minZ[l] - o.z, o.z - w.maxZ[l]), 0.0f);
      d[l] = dx * dx + dy * dy + dz * dz;
      const bool in = w.minX[l] <= swept.max.x && w.maxX[l] >= swept.min.x &&
                      w.minY[l] <= swept.max.y && w.maxY[l] >= swept.min.y &&
                      w.minZ[l] <= swept.max.z && w.maxZ[l] >= swept.min.z && d[l] <= cut;
      passing |= in ? 1 << l : 0;
    }
#endif
    // Farthest pushed first; ties keep lane order, so the walk is the same on every run.
    int order[4], n = 0;
    for (; passing != 0; passing &= passing - 1) {
      const int l = __builtin_ctz(static_cast<unsigned>(passing));
      int at = n++;
      while (at > 0 && d[order[at - 1]] < d[l]) {
        order[at] = order[at - 1];
        --at;
      }
      order[at] = l;
    }
    for (int k = 0; k < n; ++k) stack[top++] = {w.child[order[k]], d[order[k]]};
  }
}

inline float ColliderTree::SqrDistance(Vec3 p, const Aabb& b) {
  const Vec3 d = glm::max(glm::max(b.min - p, p - b.max), Vec3(0.0f));
  return glm::dot(d, d);
}

inline bool ColliderTree::RayHitsBox(const Aabb& b, Vec3 o, Vec3 inv, const bool* flat, float grow,
                                     float maxT) {
  if (b.empty()) return false;
  float tmin = 0.0f;
  float tmax = maxT;
  for (int i = 0; i < 3; ++i) {
    const float lo = b.min[i] - grow;
    const float hi = b.max[i] + grow;
    if (flat[i]) {
      if (o[i] < lo || o[i] > hi) return false;
      continue;
    }
    float t1 = (lo - o[i]) * inv[i];
    float t2 = (hi - o[i]) * inv[i];
    if (t1 > t2) std::swap(t1, t2);
    tmin = t1 > tmin ? t1 : tmin;
    tmax = t2 < tmax ? t2 : tmax;
    if (tmin > tmax) return false;
  }
  return true;
}

}  // namespace engine::physics_detail
