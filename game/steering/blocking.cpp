/*
 * Adds up the velocity's component along the line to each neighbour with its sign flipped, then
 * subtracts the velocity itself.
 */
#include "game/steering/blocking.h"

#include <glm/glm.hpp>

#include "game/steering/steering_queries.h"

Blocking::Blocking(float distance, std::string_view layerName)
    : Blocking(distance, steering::LayerMask(layerName)) {}

Blocking::Blocking(float distance, std::uint32_t layerMask)
    : distance(distance), layerMask(layerMask) {}

engine::Vec3 Blocking::GetForce(const Agent& agent) const {
  const engine::Vec3& v = agent.velocity;
  float x = 0.0f, z = 0.0f;
  for (const engine::Vec3& q : steering::NeighbourPositions(agent.position, distance, layerMask)) {
    const engine::Vec3 d = engine::SafeNormalize(q - agent.position);
    // A neighbour straight ahead of v = (2, 0, 0) gives a = 2, so x ends at -2 and the force at
    // -4.
    const float a = glm::dot(d, v);
    x -= d.x * a;
    z -= d.z * a;
  }
  return {x - v.x, 0.0f, z - v.z};
}
