/*
 * Adds a random circle offset to the agent's predicted position and steers by the difference.
 */
#include "game/steering/wander.h"

#include <cmath>

#include "engine/math/random.h"

Wander::Wander(float radius, float lookAheadTime) : lookAheadTime(lookAheadTime), radius(radius) {}

engine::Vec3 Wander::GetForce(const Agent& agent) const {
  const float theta = engine::Random::Global().Range(0.0f, 2.0f * engine::kPi);
  const engine::Vec3 point = agent.position + agent.velocity * lookAheadTime +
                             engine::Vec3(radius * std::cos(theta), 0.0f, radius * std::sin(theta));
  // The position cancels out, leaving velocity * (lookAheadTime - 1) plus the circle offset; at a
  // lookAheadTime of 1 only the offset remains.
  return point - agent.position - agent.velocity;
}
