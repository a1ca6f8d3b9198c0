#pragma once
#include <cstdint>
#include <string_view>

#include "game/steering/flocking.h"

// The unit vector of the mean forward axis of the colliders' objects within `radius`,
// flattened to the ground plane.
class Alignment : public Flocking {
 public:
  Alignment(float effectRadius, std::string_view layerName);

  engine::Vec3 GetForce(const Agent& agent) const override;

  float radius;
  std::uint32_t layerMask;
};
