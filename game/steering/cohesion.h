#pragma once
#include <cstdint>
#include <string_view>

#include "game/steering/flocking.h"

// The unit vector toward the mean position of the colliders within `radius` on the mask.
class Cohesion : public Flocking {
 public:
  Cohesion(float effectRadius, std::string_view layerName);
  Cohesion(float effectRadius, std::uint32_t layerMask);

  engine::Vec3 GetForce(const Agent& agent) const override;

  float radius;
  std::uint32_t layerMask;
};
