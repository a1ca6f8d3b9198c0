#pragma once
// Bounding volume hierarchy over the colliders of one layer. Moving colliders only refit the
// boxes; the topology is rebuilt when new colliders pile up, removed ones leave holes or the
// refitted tree has grown much worse than a fresh one. Queries are read-only and may run on
// several threads at once once Prepare() has run on the main thread.
#include <cstdint>
#include <vector>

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
  static constexpr std::uint32_t kLeafSize = 4;
  static constexpr int kMaxDepth = 64;

  void Rebuild();
  void Build(std::uint32_t node, std::uint32_t begin, std::uint32_t end, int depth);
  void Refit();
  static float SqrDistance(Vec3 p, const Aabb& b);
  static bool RayHitsBox(const Aabb& b, Vec3 o, Vec3 inv, const bool* flat, float grow, float maxT);

  std::vector<Node> nodes_;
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
  if (!nodes_.empty()) {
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
