#pragma once
#include <cstdint>
#include <string_view>

#include "game/steering/flocking.h"

// Cancels the part of the velocity that heads into the colliders within `distance`, and
// brakes the rest.
class Blocking : public Flocking {
 public:
  Blocking(float distance, std::string_view layerName);
  Blocking(float distance, std::uint32_t layerMask);

  engine::Vec3 GetForce(const Agent& agent) const override;

  float distance;
  std::uint32_t layerMask;
};
