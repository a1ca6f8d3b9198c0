#include "engine/physics/collider_tree.h"

#include <algorithm>

namespace engine::physics_detail {

void ColliderTree::Insert(std::uint32_t slot, const Aabb& box, bool trigger) {
  if (slot >= positions_.size()) positions_.resize(slot + 1, kNone);
  if (positions_[slot] != kNone) {
    Update(slot, box, trigger);
    return;
  }
  positions_[slot] = static_cast<std::uint32_t>(items_.size());
  items_.push_back({box, slot, trigger});
  ++live_;
}

void ColliderTree::Update(std::uint32_t slot, const Aabb& box, bool trigger) {
  const std::uint32_t at = positions_[slot];
  items_[at].box = box;
  items_[at].trigger = trigger;
  if (at < built_) boxesDirty_ = true;
}

void ColliderTree::Remove(std::uint32_t slot) {
  if (!Contains(slot)) return;
  const std::uint32_t at = positions_[slot];
  items_[at] = Item{};
  positions_[slot] = kNone;
  --live_;
  ++dead_;
  if (at < built_) boxesDirty_ = true;
}

void ColliderTree::Prepare() {
  // Loose colliders are scanned by every query, and batches run thousands of queries.
  const std::size_t loose = items_.size() - built_;
  if (loose > 8 || dead_ > live_ / 4 + 16) {
    Rebuild();
    return;
  }
  if (!boxesDirty_) return;
  Refit();
  if (nodes_.size() > 1 && builtCost_ >= 0.0f) {
    float cost = 0.0f;
    for (const Node& n : nodes_) {
      if (n.count == 0) cost += n.box.HalfArea();
    }
    if (cost > 2.0f * builtCost_ + 1.0f) Rebuild();
  }
}

void ColliderTree::Rebuild() {
  std::vector<Item> alive;
  alive.reserve(live_);
  for (const Item& it : items_) {
    if (it.slot != kNone) alive.push_back(it);
  }
  items_ = std::move(alive);
  for (std::uint32_t i = 0; i < items_.size(); ++i) positions_[items_[i].slot] = i;
  dead_ = 0;
  nodes_.clear();
  built_ = static_cast<std::uint32_t>(items_.size());
  if (!items_.empty()) {
    nodes_.reserve(2 * items_.size() / kLeafSize + 2);
    nodes_.emplace_back();
    Build(0, 0, built_, 0);
  }
  Refit();
  builtCost_ = 0.0f;
  for (const Node& n : nodes_) {
    if (n.count == 0) builtCost_ += n.box.HalfArea();
  }
}

std::uint32_t ColliderTree::Build(std::uint32_t node, std::uint32_t begin, std::uint32_t end, int depth) {
  const std::uint32_t count = end - begin;
  if (count <= kLeafSize || depth >= kMaxDepth - 1) {
    nodes_[node].first = begin;
    nodes_[node].count = count;
    return node;
  }
  Aabb centres;
  for (std::uint32_t i = begin; i < end; ++i) {
    const Aabb& b = items_[i].box;
    centres.Grow((b.min + b.max) * 0.5f);
  }
  const Vec3 extent = centres.max - centres.min;
  int axis = 0;
  if (extent.y > extent[axis]) axis = 1;
  if (extent.z > extent[axis]) axis = 2;
  const std::uint32_t mid = begin + count / 2;
  std::nth_element(items_.begin() + begin, items_.begin() + mid, items_.begin() + end,
                   [axis](const Item& a, const Item& b) {
                     return a.box.min[axis] + a.box.max[axis] < b.box.min[axis] + b.box.max[axis];
                   });
  const auto left = static_cast<std::uint32_t>(nodes_.size());
  nodes_.emplace_back();
  nodes_.emplace_back();
  nodes_[node].first = left;
  nodes_[node].count = 0;
  Build(left, begin, mid, depth + 1);
  Build(left + 1, mid, end, depth + 1);
  return node;
}

void ColliderTree::Refit() {
  // Children always come after their parent, so one backward pass refits everything.
  for (std::size_t i = nodes_.size(); i-- > 0;) {
    Node& n = nodes_[i];
    Aabb box;
    if (n.count > 0) {
      for (std::uint32_t k = n.first; k < n.first + n.count; ++k) {
        if (items_[k].slot != kNone) box.Grow(items_[k].box);
      }
    } else {
      box = nodes_[n.first].box;
      box.Grow(nodes_[n.first + 1].box);
    }
    n.box = box;
  }
  boxesDirty_ = false;
}

}  // namespace engine::physics_detail
