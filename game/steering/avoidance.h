#pragma once
#include <cstdint>
#include <string_view>

#include "game/steering/flocking.h"

// Looks `distance` ahead along the velocity; on a hit, steers the velocity toward its
// reflection off the surface in the ground plane.
class Avoidance : public Flocking {
 public:
  Avoidance(float distance, std::string_view layerName);
  Avoidance(float distance, std::uint32_t layerMask);

  engine::Vec3 GetForce(const Agent& agent) const override;

  float distance;
  std::uint32_t layerMask;
};
