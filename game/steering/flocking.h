#pragma once
#include "engine/math/math.h"
#include "game/session/data/agent.h"

// A steering force for an agent, computed from its position and velocity and whatever the
// behaviour looks at (another agent, random numbers, the physics world). Callers sum or pick
// forces and integrate them themselves; no behaviour changes the agent or itself.
class Flocking {
 public:
  virtual ~Flocking() = default;
  virtual engine::Vec3 GetForce(const Agent& agent) const = 0;
};
