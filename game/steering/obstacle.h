#pragma once
#include <cstdint>
#include <string_view>

#include "game/steering/flocking.h"

// Looks `distance` ahead along the velocity; on a hit, steers toward the velocity's full
// reflection off the surface, scaled by `restitutionK`.
class Obstacle : public Flocking {
 public:
  Obstacle(float distance, std::string_view layerName, float restitutionK);
  Obstacle(float distance, std::uint32_t layerMask, float restitutionK, float yOffset);

  engine::Vec3 GetForce(const Agent& agent) const override;

  float distance;
  std::uint32_t layerMask;
  float restitutionK;
  float yOffset;  // kept for callers; the force does not use it
};
