/*
 * Runs sphere casts and sphere or box overlap tests against the shapes stored in slots_. A query
 * turns away unusable input, visits the trees of layers present in both the caller's mask and
 * usedLayers_, and lets an exact shape test decide on each candidate a tree offers. Casts rank
 * hits by distance and overlaps by id, so ties do not depend on tree layout. Nothing here
 * refreshes a slot: a query sees the shapes as the last refresh left them.
 */
#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/physics/collider.h"
#include "engine/physics/world_state.h"

namespace engine::physics_detail {
namespace {

bool Finite(Vec3 v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Unit direction, radius and length of a cast, or false when it can hit nothing.
bool Normalize(const SphereCastCommand& cmd, Vec3& d) {
  if (!Finite(cmd.origin) || !Finite(cmd.direction)) return false;
  // The comparisons are negated so that NaN fails them too. A zero radius is accepted, and so is
  // an infinite distance, but not an infinite radius.
  if (!(cmd.radius >= 0.0f) || !std::isfinite(cmd.radius) || !(cmd.distance > 0.0f)) return false;
  const float len = glm::length(cmd.direction);
  // Also guards the division below. Direction (0, 0, 5) becomes (0, 0, 1), so cmd.distance counts
  // world units, not multiples of the direction.
  if (!(len > 1e-12f)) return false;
  d = cmd.direction / len;
  return true;
}

void Fill(const Slot& slot, const SweepHit& h, RaycastHit& hit) {
  hit.point = h.point;
  hit.normal = h.normal;
  hit.distance = h.distance;
  hit.collider = slot.collider;
  hit.gameObject = slot.object;
}

std::vector<Collider*> InCreationOrder(std::vector<std::pair<std::int64_t, Collider*>>& found) {
  std::sort(found.begin(), found.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<Collider*> out;
  out.reserve(found.size());
  for (const auto& f : found) out.push_back(f.second);
  return out;
}

// Hits order by distance; hits at distance 0 (the sphere starts touching them) by how near
// the origin they are; exact ties by creation order.
bool Before(const SweepHit& a, std::int64_t aId, const SweepHit& b, std::int64_t bId) {
  if (a.distance != b.distance) return a.distance < b.distance;
  // Two shapes already touched at the start, with touch 0.2 and 0.5, both have distance 0; the one
  // with 0.2 goes first.
  if (a.distance == 0.0f && a.touch != b.touch) return a.touch < b.touch;
  return aId < bId;
}

}  // namespace

bool WorldState::CastOne(const SphereCastCommand& cmd, RaycastHit& hit) const {
  hit = RaycastHit{};
  Vec3 d;
  if (!Normalize(cmd, d)) return false;
  const bool triggers = cmd.triggers == QueryTriggers::Collide;
  // Every candidate is measured against the full length, so a hit does not depend on which
  // candidates came before it.
  SweepHit best;
  // Doubles as the search length: it starts at the full cast and shrinks with each better hit, and
  // the visitor hands it back to the tree walk.
  best.distance = cmd.distance;
  best.touch = kInf;
  float touchCut = kInf;
  std::int64_t bestId = std::numeric_limits<std::int64_t>::max();
  std::uint32_t bestSlot = kNoSlot;
  ForEachLayer(cmd.layerMask & usedLayers_, [&](int layer) {
    trees_[layer].QueryRay(
        cmd.origin, d, best.distance, cmd.radius, triggers, touchCut,
        [&](std::uint32_t i, std::int64_t id, float) {
          SweepHit h;
          // The first hit may lie exactly at cmd.distance. After that an equal distance wins only
          // through a smaller touch or a lower id.
          if (Sweep(slots_[i].shape, cmd.origin, d, cmd.radius, cmd.distance, h) &&
              (bestSlot == kNoSlot ? h.distance <= best.distance : Before(h, id, best, bestId))) {
            best = h;
            bestId = id;
            bestSlot = i;
            if (h.distance == 0.0f) touchCut = h.touch;
          }
          return best.distance;
        });
  });
  if (bestSlot == kNoSlot) return false;
  Fill(slots_[bestSlot], best, hit);
  return true;
}

void WorldState::CastAll(const SphereCastCommand& cmd, std::vector<RaycastHit>& hits) const {
  // Cleared before the input check, so a rejected cast leaves no hits from an earlier call.
  hits.clear();
  Vec3 d;
  if (!Normalize(cmd, d)) return;
  const bool triggers = cmd.triggers == QueryTriggers::Collide;
  struct Found {
    SweepHit hit;
    std::int64_t id;
    std::uint32_t slot;
  };
  std::vector<Found> found;
  constexpr float kEverywhere = kInf;
  ForEachLayer(cmd.layerMask & usedLayers_, [&](int layer) {
    trees_[layer].QueryRay(
        cmd.origin, d, cmd.distance, cmd.radius, triggers, kEverywhere,
        [&](std::uint32_t i, std::int64_t id, float maxT) {
          SweepHit h;
          if (Sweep(slots_[i].shape, cmd.origin, d, cmd.radius, cmd.distance, h)) {
            found.push_back({h, id, i});
          }
          // Returned unchanged, because a hit must not shorten the search when all hits are
          // wanted.
          return maxT;
        });
  });
  std::sort(found.begin(), found.end(),
            [](const Found& a, const Found& b) { return Before(a.hit, a.id, b.hit, b.id); });
  hits.resize(found.size());
  for (std::size_t k = 0; k < found.size(); ++k) Fill(slots_[found[k].slot], found[k].hit, hits[k]);
}

std::vector<Collider*> WorldState::OverlapSphere(Vec3 center, float radius, std::uint32_t mask,
                                                 bool triggers) const {
  if (!Finite(center) || !(radius >= 0.0f) || !std::isfinite(radius)) return {};
  // The box only preselects. For radius 1 at the origin it contains (0.9, 0.9, 0.9), which is
  // about 1.56 away, so the exact test must follow.
  Aabb box;
  box.min = center - Vec3(radius);
  box.max = center + Vec3(radius);
  std::vector<std::pair<std::int64_t, Collider*>> found;
  ForEachLayer(mask & usedLayers_, [&](int layer) {
    trees_[layer].QueryBox(box, triggers, [&](std::uint32_t i) {
      const Slot& s = slots_[i];
      if (physics_detail::OverlapsSphere(s.shape, center, radius))
        found.emplace_back(s.id, s.collider);
    });
  });
  return InCreationOrder(found);
}

std::vector<Collider*> WorldState::OverlapBox(Vec3 center, Vec3 halfExtents, Quat rotation,
                                              std::uint32_t mask, bool triggers) const {
  if (!Finite(center) || !Finite(halfExtents)) return {};
  const Vec3 h = glm::abs(halfExtents);
  const float qlen = glm::length(rotation);
  // The rotation is normalized here; one of nearly zero or non-finite length counts as no
  // rotation.
  const glm::mat3 axes =
      glm::mat3_cast(qlen > 1e-6f && std::isfinite(qlen) ? rotation / qlen : Quat(1, 0, 0, 0));
  Vec3 e(0.0f);
  // Half extents (2, 1, 1) turned 90 degrees about z give e = (1, 2, 1).
  for (int j = 0; j < 3; ++j) e += glm::abs(axes[j]) * h[j];
  Aabb box;
  box.min = center - e;
  box.max = center + e;
  std::vector<std::pair<std::int64_t, Collider*>> found;
  ForEachLayer(mask & usedLayers_, [&](int layer) {
    trees_[layer].QueryBox(box, triggers, [&](std::uint32_t i) {
      const Slot& s = slots_[i];
      if (physics_detail::OverlapsBox(s.shape, center, h, axes))
        found.emplace_back(s.id, s.collider);
    });
  });
  return InCreationOrder(found);
}

}  // namespace engine::physics_detail
