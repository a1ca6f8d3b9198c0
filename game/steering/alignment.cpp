/*
 * Sums the neighbours' forward axes in x and z, divides by their count and normalises, so the
 * force carries a heading but no strength.
 */
#include "game/steering/alignment.h"

#include "game/steering/steering_queries.h"

Alignment::Alignment(float effectRadius, std::string_view layerName)
    : radius(effectRadius), layerMask(steering::LayerMask(layerName)) {}

engine::Vec3 Alignment::GetForce(const Agent& agent) const {
  const auto forwards = steering::NeighbourForwards(agent.position, radius, layerMask);
  // An empty list would make the mean 0 / 0.
  if (forwards.empty()) return engine::Vec3(0.0f);
  float x = 0.0f, z = 0.0f;
  for (const engine::Vec3& f : forwards) {
    x += f.x;
    z += f.z;
  }
  const auto n = static_cast<float>(forwards.size());
  return engine::SafeNormalize({x / n, 0.0f, z / n});
}
