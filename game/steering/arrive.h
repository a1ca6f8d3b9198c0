#pragma once
#include "game/steering/flocking.h"

// Steers toward the target, scaled down by the squared distance inside the slowing radius so
// the agent settles on it.
class Arrive : public Flocking {
 public:
  Arrive(const Agent* target, float radius);

  engine::Vec3 GetForce(const Agent& agent) const override;

  const Agent* target;
  float radiusSq;
};
