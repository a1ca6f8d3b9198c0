/*
 * Averages the neighbours' x and z positions and normalises the offset from the agent to that
 * mean, so the pull is equally strong near and far.
 */
#include "game/steering/cohesion.h"

#include "game/steering/steering_queries.h"

Cohesion::Cohesion(float effectRadius, std::string_view layerName)
    : Cohesion(effectRadius, steering::LayerMask(layerName)) {}

Cohesion::Cohesion(float effectRadius, std::uint32_t layerMask)
    : radius(effectRadius), layerMask(layerMask) {}

engine::Vec3 Cohesion::GetForce(const Agent& agent) const {
  const auto neighbours = steering::NeighbourPositions(agent.position, radius, layerMask);
  // Without neighbours the mean would be 0 / 0.
  if (neighbours.empty()) return engine::Vec3(0.0f);
  float x = 0.0f, z = 0.0f;
  for (const engine::Vec3& q : neighbours) {
    x += q.x;
    z += q.z;
  }
  const auto n = static_cast<float>(neighbours.size());
  // The agent's position is subtracted after averaging; height is left out of both the direction
  // and its length.
  return engine::SafeNormalize({x / n - agent.position.x, 0.0f, z / n - agent.position.z});
}
