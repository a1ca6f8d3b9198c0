#pragma once
#include "game/steering/flocking.h"

// Steers toward a point `gap` behind the target along its motion, led by `lookAheadTime`
// seconds of the target's velocity.
class Seek : public Flocking {
 public:
  Seek(const Agent* target, float gap, float predictionLookup);

  engine::Vec3 GetForce(const Agent& agent) const override;

  const Agent* target;
  float lookAheadTime;
  float gap;
};
