/*
 * Casts one ray along the velocity and turns a hit into the change from the current velocity to
 * its mirrored one, with no vertical part; a miss gives zero.
 */
#include "game/steering/avoidance.h"

#include <glm/glm.hpp>

#include "engine/physics/physics.h"
#include "game/steering/steering_queries.h"

Avoidance::Avoidance(float distance, std::string_view layerName)
    : Avoidance(distance, steering::LayerMask(layerName)) {}

Avoidance::Avoidance(float distance, std::uint32_t layerMask)
    : distance(distance), layerMask(layerMask) {}

engine::Vec3 Avoidance::GetForce(const Agent& agent) const {
  engine::RaycastHit hit;
  const engine::Vec3& v = agent.velocity;
  if (!engine::Physics::Raycast(agent.position, v, distance, layerMask, hit))
    return engine::Vec3(0.0f);
  // The flattened normal is not re-normalised: a sloped surface reflects less.
  const engine::Vec3 n{hit.normal.x, 0.0f, hit.normal.z};
  // Head-on, v = (3, 0, 0) and n = (-1, 0, 0) give m = (-3, 0, 0) and a force of (-6, 0, 0).
  const engine::Vec3 m = v - 2.0f * glm::dot(v, n) * n;
  return {m.x - v.x, 0.0f, m.z - v.z};
}
