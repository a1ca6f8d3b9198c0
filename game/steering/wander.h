#pragma once
#include "game/steering/flocking.h"

// Steers toward a random point on a circle of `radius` around where the agent will be in
// `lookAheadTime` seconds; a fresh angle from the engine's seeded random source on every call.
class Wander : public Flocking {
 public:
  Wander(float radius, float lookAheadTime);

  engine::Vec3 GetForce(const Agent& agent) const override;

  float lookAheadTime;
  float radius;
};
