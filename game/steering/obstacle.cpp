/*
 * Mirrors the velocity about the full hit normal, so a sloped surface can give the force a
 * vertical part; a miss gives zero.
 */
#include "game/steering/obstacle.h"

#include <glm/glm.hpp>

#include "engine/physics/physics.h"
#include "game/steering/steering_queries.h"

Obstacle::Obstacle(float distance, std::string_view layerName, float restitutionK)
    : Obstacle(distance, steering::LayerMask(layerName), restitutionK, 0.0f) {}

Obstacle::Obstacle(float distance, std::uint32_t layerMask, float restitutionK, float yOffset)
    : distance(distance), layerMask(layerMask), restitutionK(restitutionK), yOffset(yOffset) {}

engine::Vec3 Obstacle::GetForce(const Agent& agent) const {
  engine::RaycastHit hit;
  const engine::Vec3& v = agent.velocity;
  if (!engine::Physics::Raycast(agent.position, v, distance, layerMask, hit))
    return engine::Vec3(0.0f);
  const engine::Vec3 r = v - 2.0f * glm::dot(v, hit.normal) * hit.normal;
  // v = (0, 0, 4) against a normal of (0, 0, -1) gives r = (0, 0, -4); with restitutionK 0.5 the
  // force is (0, 0, -4).
  return (r - v) * restitutionK;
}
