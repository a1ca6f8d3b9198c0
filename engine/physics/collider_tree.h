#pragma once
// Bounding volume hierarchy over the colliders of one layer. Moving colliders only refit the
// boxes; the topology is rebuilt when new colliders pile up, removed ones leave holes or the
// refitted tree has grown much worse than a fresh one. A layer of many small colliders (a
// crowd) is searched through a ColliderGrid instead, filed anew after every change. Queries
// are read-only and may run on several threads at once once Prepare() has run on the main
// thread.
#include <algorithm>
#include <cstdint>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/physics/cast_filter.h"
#include "engine/physics/collider_grid.h"
#include "engine/physics/collider_item.h"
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
  void NoteMovedBoxes() {
    boxesDirty_ = true;
    changed_ = true;
  }
  bool Contains(std::uint32_t slot) const {
    return slot < positions_.size() && positions_[slot] != kNone;
  }
  std::size_t size() const { return live_; }
  bool onGrid() const { return onGrid_; }
  // Bounds of the colliders filed in the grid, or null off the grid.
  const Aabb* gridBounds() const { return onGrid_ ? &grid_.filedBounds() : nullptr; }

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
  using Item = ColliderItem;  // slot kNone: removed
  static_assert(ColliderItem::kRemoved == kNone);
  // The hierarchy again with four children per node, their boxes side by side, for short
  // casts: half the levels, and each level's four tests free of branches.
  struct alignas(16) WideNode {
    float minX[4], minY[4], minZ[4], maxX[4], maxY[4], maxZ[4];  // spare lanes: empty boxes
    std::uint32_t child[4];  // a WideNode, or kWideLeaf | a leaf of nodes_; kNone: spare
  };
  static constexpr std::uint32_t kWideLeaf = 0x80000000u;
  static constexpr std::uint32_t kLeafSize = 4;
  static constexpr int kMaxDepth = 64;
  // Layers with at least this many colliders are tried on the grid.
  static constexpr std::size_t kGridMinItems = 256;

  void Rebuild();
  // Files every item in grid_ and searches the layer there from now on; false (the layer
  // stays with the hierarchy) when the grid does not suit it.
  bool FileGrid();
  void LeaveGrid();
  // Drops removed items from items_ (the grid does not need the tree's order).
  void Compact();
  void Build(std::uint32_t node, std::uint32_t begin, std::uint32_t end, int depth);
  void Refit();
  void BuildWide();
  std::uint32_t BuildWide(std::uint32_t node);
  // QueryRay for a cast hardly longer than it is wide, on the four-wide hierarchy.
  template <class Visit>
  void QueryShort(const CastFilter& filter, Visit&& visit) const;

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
  ColliderGrid grid_;
  bool onGrid_ = false;
  bool changed_ = true;  // since grid_ was filed
};

template <class Fn>
void ColliderTree::QueryBox(const Aabb& box, bool withTriggers, Fn&& fn) const {
  if (onGrid_) {
    grid_.QueryBox(box, withTriggers, fn);
    return;
  }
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
  CastFilter filter(o, d, maxT, grow, touchCut);
  if (onGrid_) {
    grid_.QueryRay(filter, withTriggers, fn);
    return;
  }
  auto visitItem = [&](const Item& it) {
    if (it.slot == kNone || (!withTriggers && it.trigger) || !filter.Passes(it.box)) {
      return;
    }
    filter.Lower(fn(it.slot, it.id, filter.maxT()));
  };
  if (filter.boxOnly() && !wide_.empty()) {
    if (filter.Passes(nodes_[0].box))
      QueryShort(filter, [&](const Node& leaf) {
        for (std::uint32_t i = leaf.first; i < leaf.first + leaf.count; ++i) visitItem(items_[i]);
      });
  } else if (!nodes_.empty()) {
    std::uint32_t stack[kMaxDepth + 2];
    int top = 0;
    stack[top++] = 0;
    while (top > 0) {
      const Node& n = nodes_[stack[--top]];
      if (!filter.Passes(n.box)) continue;
      if (n.count > 0) {
        for (std::uint32_t i = n.first; i < n.first + n.count; ++i) visitItem(items_[i]);
      } else if (filter.boxOnly()) {
        // Subtree nearer the origin first: a short cast often starts touching several
        // colliders, and finding the nearest early lets the distance cut skip the rest.
        const bool leftFirst = CastFilter::SqrDistance(o, nodes_[n.first].box) <=
                               CastFilter::SqrDistance(o, nodes_[n.first + 1].box);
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
void ColliderTree::QueryShort(const CastFilter& filter, Visit&& visit) const {
  // Children nearer the origin are visited first, as in the binary search; each entry keeps
  // its squared distance, so one that a nearer touch has since ruled out is dropped unread.
  struct Entry {
    std::uint32_t node;
    float distance;
  };
  Entry stack[3 * kMaxDepth + 4];
  int top = 0;
  stack[top++] = {0, 0.0f};
  const Vec3 o = filter.origin();
  while (top > 0) {
    const float maxT = filter.maxT();
    const float touchCut = filter.touchCut();
    const Aabb& swept = filter.swept();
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

}  // namespace engine::physics_detail
