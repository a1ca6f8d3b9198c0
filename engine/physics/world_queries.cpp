#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/physics/collider.h"
#include "engine/physics/world_state.h"

namespace engine::physics_detail {
namespace {

bool Finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Unit direction, radius and length of a cast, or false when it can hit nothing.
bool Normalize(const SphereCastCommand& cmd, Vec3& d) {
  if (!Finite(cmd.origin) || !Finite(cmd.direction)) return false;
  if (!(cmd.radius >= 0.0f) || !std::isfinite(cmd.radius) || !(cmd.distance > 0.0f)) return false;
  const float len = glm::length(cmd.direction);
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
  std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<Collider*> out;
  out.reserve(found.size());
  for (const auto& f : found) out.push_back(f.second);
  return out;
}

}  // namespace

bool WorldState::CastOne(const SphereCastCommand& cmd, RaycastHit& hit) const {
  hit = RaycastHit{};
  Vec3 d;
  if (!Normalize(cmd, d)) return false;
  const bool triggers = cmd.triggers == QueryTriggers::Collide;
  // Every candidate is measured against the full length, so a hit's distance does not depend
  // on which candidates came before it; ties go to the older collider.
  float best = cmd.distance;
  std::int64_t bestId = std::numeric_limits<std::int64_t>::max();
  std::uint32_t bestSlot = kNoSlot;
  SweepHit bestHit;
  ForEachLayer(cmd.layerMask & usedLayers_, [&](int layer) {
    trees_[layer].QueryRay(cmd.origin, d, best, cmd.radius, triggers, bestId, [&](std::uint32_t i, std::int64_t id, float) {
      // Nothing beats a hit at distance 0 but an older collider also at 0.
      if (best == 0.0f && id > bestId) return best;
      SweepHit h;
      if (Sweep(slots_[i].shape, cmd.origin, d, cmd.radius, cmd.distance, h) &&
          (h.distance < best || (h.distance == best && id < bestId))) {
        best = h.distance;
        bestId = id;
        bestSlot = i;
        bestHit = h;
      }
      return best;
    });
  });
  if (bestSlot == kNoSlot) return false;
  Fill(slots_[bestSlot], bestHit, hit);
  return true;
}

void WorldState::CastAll(const SphereCastCommand& cmd, std::vector<RaycastHit>& hits) const {
  hits.clear();
  Vec3 d;
  if (!Normalize(cmd, d)) return;
  const bool triggers = cmd.triggers == QueryTriggers::Collide;
  std::vector<std::pair<std::int64_t, RaycastHit>> found;
  constexpr std::int64_t kEveryId = std::numeric_limits<std::int64_t>::max();
  ForEachLayer(cmd.layerMask & usedLayers_, [&](int layer) {
    trees_[layer].QueryRay(cmd.origin, d, cmd.distance, cmd.radius, triggers, kEveryId,
                           [&](std::uint32_t i, std::int64_t, float maxT) {
      const Slot& s = slots_[i];
      SweepHit h;
      if (Sweep(s.shape, cmd.origin, d, cmd.radius, cmd.distance, h)) {
        RaycastHit hit;
        Fill(s, h, hit);
        found.emplace_back(s.id, hit);
      }
      return maxT;
    });
  });
  std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
    return a.second.distance != b.second.distance ? a.second.distance < b.second.distance : a.first < b.first;
  });
  hits.reserve(found.size());
  for (const auto& f : found) hits.push_back(f.second);
}

std::vector<Collider*> WorldState::OverlapSphere(Vec3 center, float radius, std::uint32_t mask, bool triggers) const {
  if (!Finite(center) || !(radius >= 0.0f) || !std::isfinite(radius)) return {};
  Aabb box;
  box.min = center - Vec3(radius);
  box.max = center + Vec3(radius);
  std::vector<std::pair<std::int64_t, Collider*>> found;
  ForEachLayer(mask & usedLayers_, [&](int layer) {
    trees_[layer].QueryBox(box, triggers, [&](std::uint32_t i) {
      const Slot& s = slots_[i];
      if (physics_detail::OverlapsSphere(s.shape, center, radius)) found.emplace_back(s.id, s.collider);
    });
  });
  return InCreationOrder(found);
}

std::vector<Collider*> WorldState::OverlapBox(Vec3 center, Vec3 halfExtents, Quat rotation, std::uint32_t mask,
                                              bool triggers) const {
  if (!Finite(center) || !Finite(halfExtents)) return {};
  const Vec3 h = glm::abs(halfExtents);
  const float qlen = glm::length(rotation);
  const glm::mat3 axes = glm::mat3_cast(qlen > 1e-6f && std::isfinite(qlen) ? rotation / qlen : Quat(1, 0, 0, 0));
  Vec3 e(0.0f);
  for (int j = 0; j < 3; ++j) e += glm::abs(axes[j]) * h[j];
  Aabb box;
  box.min = center - e;
  box.max = center + e;
  std::vector<std::pair<std::int64_t, Collider*>> found;
  ForEachLayer(mask & usedLayers_, [&](int layer) {
    trees_[layer].QueryBox(box, triggers, [&](std::uint32_t i) {
      const Slot& s = slots_[i];
      if (physics_detail::OverlapsBox(s.shape, center, h, axes)) found.emplace_back(s.id, s.collider);
    });
  });
  return InCreationOrder(found);
}

}  // namespace engine::physics_detail
