#include "game/steering/seek.h"

Seek::Seek(const Agent* target, float gap, float predictionLookup)
    : target(target), lookAheadTime(predictionLookup), gap(gap) {}

engine::Vec3 Seek::GetForce(const Agent& agent) const {
  // A target at rest has no lead direction: the point sought is its position.
  const engine::Vec3 lead = engine::SafeNormalize(target->velocity);
  const engine::Vec3 goal = target->position - lead * gap + lookAheadTime * target->velocity;
  const engine::Vec3& p = agent.position;
  const engine::Vec3& v = agent.velocity;
  return {goal.x - p.x - v.x, 0.0f, goal.z - p.z - v.z};
}
