/*
 * Keeps one layer's colliders in a flat item array with a slot-to-index table beside it, and
 * builds a binary hierarchy and its four-wide copy over that array. Edits only change items and
 * set flags; Prepare() later turns these into a grid refiling, a refit or a full rebuild, so it
 * has to run between edits and queries. Items from built_ onward belong to no node until the next
 * rebuild. While the layer is on the grid both hierarchies are empty, so going back means a
 * rebuild.
 */
#include "engine/physics/collider_tree.h"

#include <algorithm>

namespace engine::physics_detail {

// A slot already present is only updated and keeps its first id. A new item goes to the end, past
// built_, so no node's range has to move.
void ColliderTree::Insert(std::uint32_t slot, const Aabb& box, bool trigger, std::int64_t id) {
  if (slot >= positions_.size()) positions_.resize(slot + 1, kNone);
  if (positions_[slot] != kNone) {
    Update(slot, box, trigger);
    return;
  }
  positions_[slot] = static_cast<std::uint32_t>(items_.size());
  items_.push_back({box, slot, trigger, id});
  ++live_;
  changed_ = true;
}

// The slot must be in the tree, since positions_ is read unchecked. A loose item needs no refit
// because queries test its own box.
void ColliderTree::Update(std::uint32_t slot, const Aabb& box, bool trigger) {
  const std::uint32_t at = positions_[slot];
  items_[at].box = box;
  items_[at].trigger = trigger;
  if (at < built_) boxesDirty_ = true;
  changed_ = true;
}

void ColliderTree::Remove(std::uint32_t slot) {
  if (!Contains(slot)) return;
  const std::uint32_t at = positions_[slot];
  // The hole stays in place so that the other indices in positions_ and the nodes' ranges remain
  // valid.
  items_[at] = Item{};
  positions_[slot] = kNone;
  --live_;
  ++dead_;
  if (at < built_) boxesDirty_ = true;
  changed_ = true;
}

void ColliderTree::Prepare(bool forBatch) {
  if (onGrid_) {
    if (live_ >= kGridMinItems && (!changed_ || FileGrid())) return;
    LeaveGrid();
    return;
  }
  const std::size_t loose = items_.size() - built_;
  // With 1600 live colliders a single query tolerates 100 loose ones, a batch only 8.
  const std::size_t maxLoose = forBatch ? 8 : std::max<std::size_t>(8, live_ / 16);
  if (loose > maxLoose || dead_ > live_ / 4 + 16) {
    // A large layer moves over to the grid when its topology is due anyway.
    if (live_ >= kGridMinItems && FileGrid()) return;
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
    // A tree built at cost 10 is rebuilt once refitting brings it above 21; the added 1 keeps very
    // small trees from rebuilding over slight moves.
    if (cost > 2.0f * builtCost_ + 1.0f) Rebuild();
  }
}

// After false a Rebuild() must follow, as it does on both paths in Prepare(): Compact() may have
// shifted items under the nodes' ranges.
bool ColliderTree::FileGrid() {
  if (dead_ > live_ / 4 + 16) Compact();
  changed_ = false;
  if (!grid_.Build(items_)) return false;
  onGrid_ = true;
  // The hierarchy is not kept up to date meanwhile; leaving the grid rebuilds it.
  nodes_.clear();
  wide_.clear();
  built_ = 0;
  boxesDirty_ = false;
  return true;
}

void ColliderTree::LeaveGrid() {
  onGrid_ = false;
  grid_.Clear();
  Rebuild();
}

void ColliderTree::Compact() {
  std::size_t kept = 0;
  for (std::size_t i = 0; i < items_.size(); ++i) {
    if (items_[i].slot == kNone) continue;
    // kept never passes i, so copying forward in place overwrites nothing unread.
    items_[kept] = items_[i];
    positions_[items_[kept].slot] = static_cast<std::uint32_t>(kept);
    ++kept;
  }
  items_.resize(kept);
  dead_ = 0;
  built_ = std::min<std::uint32_t>(built_, static_cast<std::uint32_t>(kept));
}

namespace {

// Spreads the low 10 bits of v so that two zero bits follow each one.
std::uint32_t Spread(std::uint32_t v) {
  // For example 5 (binary 101) becomes 65 (binary 1000001).
  v &= 0x3FFu;
  v = (v | (v << 16)) & 0x030000FFu;
  v = (v | (v << 8)) & 0x0300F00Fu;
  v = (v | (v << 4)) & 0x030C30C3u;
  v = (v | (v << 2)) & 0x09249249u;
  return v;
}

}  // namespace

void ColliderTree::Rebuild() {
  // Items are ordered along a Morton curve of their centres and split where the highest
  // differing code bit changes, which halves space the way an octree does: one sort instead
  // of a selection per level, several times faster for large crowds.
  Aabb centres;
  for (const Item& it : items_) {
    if (it.slot != kNone) centres.Grow((it.box.min + it.box.max) * 0.5f);
  }
  const Vec3 extent = centres.empty() ? Vec3(0.0f) : centres.max - centres.min;
  const float largest = std::max({extent.x, extent.y, extent.z});
  // One scale for all axes keeps a flat crowd from spending bits on its height.
  const float scale = largest > 0.0f ? 1023.0f / largest : 0.0f;
  std::vector<std::uint64_t> keys;
  keys.reserve(live_);
  for (std::uint32_t i = 0; i < items_.size(); ++i) {
    const Item& it = items_[i];
    if (it.slot == kNone) continue;
    const Vec3 q = ((it.box.min + it.box.max) * 0.5f - centres.min) * scale;
    const std::uint32_t code = Spread(static_cast<std::uint32_t>(q.x)) |
                               (Spread(static_cast<std::uint32_t>(q.y)) << 1) |
                               (Spread(static_cast<std::uint32_t>(q.z)) << 2);
    // The index in the low half makes equal codes sort by item order and leads back to the item
    // after the sort.
    keys.push_back((static_cast<std::uint64_t>(code) << 32) | i);
  }
  std::sort(keys.begin(), keys.end());
  std::vector<Item> ordered;
  ordered.reserve(keys.size());
  codes_.clear();
  codes_.reserve(keys.size());
  for (std::uint64_t k : keys) {
    ordered.push_back(items_[static_cast<std::uint32_t>(k)]);
    codes_.push_back(static_cast<std::uint32_t>(k >> 32));
  }
  items_ = std::move(ordered);
  for (std::uint32_t i = 0; i < items_.size(); ++i) positions_[items_[i].slot] = i;
  dead_ = 0;
  nodes_.clear();
  built_ = static_cast<std::uint32_t>(items_.size());
  if (!items_.empty()) {
    nodes_.reserve(2 * items_.size() / kLeafSize + 2);
    nodes_.emplace_back();
    Build(0, 0, built_, 0);
  }
  codes_.clear();
  Refit();
  builtCost_ = 0.0f;
  for (const Node& n : nodes_) {
    if (n.count == 0) builtCost_ += n.box.HalfArea();
  }
}

void ColliderTree::Build(std::uint32_t node, std::uint32_t begin, std::uint32_t end, int depth) {
  const std::uint32_t count = end - begin;
  // The depth limit keeps the fixed stacks of the queries large enough, so a leaf there may hold
  // more than kLeafSize items.
  if (count <= kLeafSize || depth >= kMaxDepth - 1) {
    nodes_[node].first = begin;
    nodes_[node].count = count;
    return;
  }
  // Equal codes cannot be split by a bit, so their range is halved by count.
  std::uint32_t mid = begin + count / 2;
  const std::uint32_t first = codes_[begin], last = codes_[end - 1];
  if (first != last) {
    // Codes 4, 5, 6, 7, 7 first differ in the bit of value 2, giving 4, 5 on the left and 6, 7, 7
    // on the right. Neither side can be empty, since first has the bit clear and last has it set.
    const std::uint32_t bit = 0x80000000u >> __builtin_clz(first ^ last);
    mid = static_cast<std::uint32_t>(
        std::partition_point(codes_.begin() + begin, codes_.begin() + end,
                             [&](std::uint32_t c) { return (c & bit) == 0; }) -
        codes_.begin());
  }
  // Both children are appended before recursing, so they stay adjacent and behind their parent, as
  // Refit() needs. Nodes are reached by index because growth may move the vector.
  const auto left = static_cast<std::uint32_t>(nodes_.size());
  nodes_.emplace_back();
  nodes_.emplace_back();
  nodes_[node].first = left;
  nodes_[node].count = 0;
  Build(left, begin, mid, depth + 1);
  Build(left + 1, mid, end, depth + 1);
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
  BuildWide();
}

void ColliderTree::BuildWide() {
  wide_.clear();
  if (nodes_.empty() || nodes_[0].count > 0) return;
  wide_.reserve(nodes_.size() / 2 + 1);
  BuildWide(0);
}

std::uint32_t ColliderTree::BuildWide(std::uint32_t node) {
  // Up to four entries: the node's children, each inner one replaced by its own two.
  std::uint32_t entries[4];
  int count = 0;
  const std::uint32_t left = nodes_[node].first;
  for (std::uint32_t c = left; c < left + 2; ++c) {
    if (nodes_[c].count > 0) {
      entries[count++] = c;
    } else {
      entries[count++] = nodes_[c].first;
      entries[count++] = nodes_[c].first + 1;
    }
  }
  const auto at = static_cast<std::uint32_t>(wide_.size());
  wide_.emplace_back();
  for (int l = 0; l < 4; ++l) {
    Aabb box;  // empty: a spare lane never passes
    std::uint32_t child = kNone;
    if (l < count) {
      const std::uint32_t e = entries[l];
      box = nodes_[e].box;
      child = nodes_[e].count > 0 ? (kWideLeaf | e) : BuildWide(e);
    }
    // Taken only after the recursion above, which may reallocate wide_.
    WideNode& w = wide_[at];
    w.minX[l] = box.min.x;
    w.minY[l] = box.min.y;
    w.minZ[l] = box.min.z;
    w.maxX[l] = box.max.x;
    w.maxY[l] = box.max.y;
    w.maxZ[l] = box.max.z;
    w.child[l] = child;
  }
  return at;
}

}  // namespace engine::physics_detail
