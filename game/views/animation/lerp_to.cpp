/*
 * Each late update closes part of the gap between this object and its target, in position and, if
 * asked, in rotation.
 */
#include "game/views/animation/lerp_to.h"

#include <algorithm>

#include "engine/core/time.h"
#include "engine/core/transform.h"

void LerpTo::LateUpdate() {
  if (!target) return;
  const float dt = engine::Time::deltaTime();
  // Capped at 1 so a long frame lands on the goal instead of passing it: at lerpSpeed 5, 0.1 s
  // covers half the gap.
  const float t = std::min(1.0f, lerpSpeed * dt);
  const engine::Vec3 own = transform().position();
  const engine::Vec3 to = target->position();
  const engine::Vec3 goal = axis == LerpToAxis::All
                                ? to
                                : engine::Vec3(own.x + offset.x, to.y + offset.y, own.z + offset.z);
  transform().setPosition(own + (goal - own) * t);
  if (includeRotation) {
    transform().setRotation(
        engine::Slerp(transform().rotation(), target->rotation(), rotationSlerpSpeed * dt));
  }
}

float LerpTo::DistanceToTarget() const {
  return target ? engine::Distance(transform().position(), target->position()) : 0.0f;
}
