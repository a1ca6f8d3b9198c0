/*
 * Averages the offsets from the neighbours to the agent and does not normalise the result, so its
 * length depends on how far away they are.
 */
#include "game/steering/separation.h"

#include "game/steering/steering_queries.h"

Separation::Separation(float effectRadius, std::string_view layerName)
    : Separation(effectRadius, steering::LayerMask(layerName)) {}

Separation::Separation(float effectRadius, std::uint32_t layerMask)
    : radius(effectRadius), layerMask(layerMask) {}

engine::Vec3 Separation::GetForce(const Agent& agent) const {
  const auto neighbours = steering::NeighbourPositions(agent.position, radius, layerMask);
  // Nothing to keep away from (the mean of no offsets would be 0 / 0).
  if (neighbours.empty()) return engine::Vec3(0.0f);
  float x = 0.0f, z = 0.0f;
  for (const engine::Vec3& q : neighbours) {
    // An agent at x = 5 with neighbours at 3 and 4 gets offsets 2 and 1, mean 1.5.
    x += agent.position.x - q.x;
    z += agent.position.z - q.z;
  }
  // A collider at the agent's own position adds no offset but still raises the count.
  const auto n = static_cast<float>(neighbours.size());
  return {x / n, 0.0f, z / n};
}
