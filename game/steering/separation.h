#pragma once
#include <cstdint>
#include <string_view>

#include "game/steering/flocking.h"

// The mean offset of the agent from the colliders within `radius` on the mask; zero when
// there are none.
class Separation : public Flocking {
 public:
  Separation(float effectRadius, std::string_view layerName);
  Separation(float effectRadius, std::uint32_t layerMask);

  engine::Vec3 GetForce(const Agent& agent) const override;

  float radius;
  std::uint32_t layerMask;
};
