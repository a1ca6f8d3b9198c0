/*
 * Turns a layer name into a mask and a sphere overlap into plain vectors, so callers handle no
 * colliders. The two neighbour functions run the same query and differ only in what they read from
 * each transform. Nothing is cached: each call queries physics again.
 */
#include "game/steering/steering_queries.h"

#include "engine/core/layers.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"

namespace steering {

std::uint32_t LayerMask(std::string_view layerName) {
  return engine::Layers::GetMask({layerName});
}

std::vector<engine::Vec3> NeighbourPositions(engine::Vec3 center, float radius,
                                             std::uint32_t layerMask) {
  std::vector<engine::Vec3> out;
  // One entry per collider returned, so an object reported through two colliders weighs double in
  // a mean.
  for (const engine::Collider* c : engine::Physics::OverlapSphere(center, radius, layerMask))
    out.push_back(c->transform().position());
  return out;
}

std::vector<engine::Vec3> NeighbourForwards(engine::Vec3 center, float radius,
                                            std::uint32_t layerMask) {
  std::vector<engine::Vec3> out;
  for (const engine::Collider* c : engine::Physics::OverlapSphere(center, radius, layerMask))
    out.push_back(c->transform().forward());
  return out;
}

}  // namespace steering
