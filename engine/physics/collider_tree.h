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

  void Insert(std::uint32_t slot, const Aabb& box, bool trigger);
  void Update(std::uint32_t slot, const Aabb& box, bool trigger);
  void Remove(std::uint32_t slot);
  bool Contains(std::uint32_t slot) const { return slot < positions_.size() && positions_[slot] != kNone; }
  std::size_t size() const { return live_; }

  // Brings the hierarchy up to date; call on the main thread before querying.
  void Prepare();

  // fn(slot) for every collider whose box overlaps `box`.
  template <class Fn>
  void QueryBox(const Aabb& box, bool withTriggers, Fn&& fn) const;

  // Visits the colliders whose boxes, grown by `grow`, the ray o + t d (0 <= t <= maxT) passes;
  // fn(slot, maxT) may lower maxT to prune farther colliders. Candidates at the current maxT
  // are still visited so callers can break ties.
  template <class Fn>
  void QueryRay(Vec3 o, Vec3 d, float maxT, float grow, bool withTriggers, Fn&& fn) const;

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
  };
  static constexpr std::uint32_t kLeafSize = 4;
  static constexpr int kMaxDepth = 64;

  void Rebuild();
  std::uint32_t Build(std::uint32_t node, std::uint32_t begin, std::uint32_t end, int depth);
  void Refit();
  static bool RayHitsBox(const Aabb& b, Vec3 o, Vec3 inv, const bool* flat, float grow, float maxT);

  std::vector<Node> nodes_;
  std::vector<Item> items_;               // [0, built_) belong to nodes_, the rest are loose
  std::vector<std::uint32_t> positions_;  // slot -> index into items_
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
void ColliderTree::QueryRay(Vec3 o, Vec3 d, float maxT, float grow, bool withTriggers, Fn&& fn) const {
  bool flat[3];
  Vec3 inv;
  for (int i = 0; i < 3; ++i) {
    flat[i] = d[i] > -1e-12f && d[i] < 1e-12f;
    inv[i] = flat[i] ? 0.0f : 1.0f / d[i];
  }
  auto visitItem = [&](const Item& it) {
    if (it.slot == kNone || (!withTriggers && it.trigger)) return;
    if (RayHitsBox(it.box, o, inv, flat, grow, maxT)) maxT = fn(it.slot, maxT);
  };
  if (!nodes_.empty()) {
    std::uint32_t stack[kMaxDepth + 2];
    int top = 0;
    stack[top++] = 0;
    while (top > 0) {
      const Node& n = nodes_[stack[--top]];
      if (!RayHitsBox(n.box, o, inv, flat, grow, maxT)) continue;
      if (n.count > 0) {
        for (std::uint32_t i = n.first; i < n.first + n.count; ++i) visitItem(items_[i]);
      } else {
        // Nearer child on top of the stack, so maxT shrinks sooner.
        const bool leftFirst = glm::dot(nodes_[n.first].box.min + nodes_[n.first].box.max -
                                            nodes_[n.first + 1].box.min - nodes_[n.first + 1].box.max,
                                        d) <= 0.0f;
        stack[top++] = leftFirst ? n.first + 1 : n.first;
        stack[top++] = leftFirst ? n.first : n.first + 1;
      }
    }
  }
  for (std::size_t i = built_; i < items_.size(); ++i) visitItem(items_[i]);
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
