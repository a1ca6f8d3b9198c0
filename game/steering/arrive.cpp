/*
 * Takes the offset to the target minus the agent's velocity, so the force also damps the agent's
 * own motion.
 */
#include "game/steering/arrive.h"

#include <glm/glm.hpp>

Arrive::Arrive(const Agent* target, float radius) : target(target), radiusSq(radius * radius) {}

engine::Vec3 Arrive::GetForce(const Agent& agent) const {
  const engine::Vec3 r = target->position - agent.position;
  const float r2 = glm::dot(r, r);
  const engine::Vec3& v = agent.velocity;
  const engine::Vec3 force{r.x - v.x, 0.0f, r.z - v.z};
  // At half the radius the factor is 0.25. A zero radius never reaches the division.
  return r2 < radiusSq ? force * (r2 / radiusSq) : force;
}
