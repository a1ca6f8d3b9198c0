/*
 * Computes one frame of player motion purely from the values passed in, without touching game
 * objects. Swing constrains velocity to the rope's tangent and decides the release, while Airborne
 * applies gravity and drag. Both return a new velocity and leave moving the position to the
 * caller. The two ground helpers share one margin, so a character that has settled still counts as
 * touching.
 */
#include "game/session/movement/swing_kinematics.h"

#include <cmath>
#include <limits>

#include "game/session/data/config_data.h"

namespace swing_kinematics {

float RopeAngle(engine::Vec3 position, engine::Vec3 hookPoint, float ropeLength) {
  // With a rope of 10, an anchor 5 ahead gives asin(0.5), or 30 degrees; 5 behind gives -30.
  const float ratio = (hookPoint.z - position.z) / ropeLength;
  // Written as a negated range so that a NaN ratio, as from 0 / 0, is caught too.
  if (!(ratio >= -1.0f && ratio <= 1.0f)) return std::numeric_limits<float>::quiet_NaN();
  return std::asin(ratio) * kRadToDeg;
}

SwingStep Swing(engine::Vec3 velocity, engine::Vec3 position, engine::Vec3 hookPoint,
                const ConfigData& config, float dt) {
  const engine::Vec3 rope(0.0f, hookPoint.y - position.y, hookPoint.z - position.z);
  const engine::Vec3 n = engine::SafeNormalize(rope);
  // n turned +90 degrees about x: forward and down behind the anchor, up past it.
  const engine::Vec3 tangent(0.0f, -n.z, n.y);
  // Only speed along the tangent survives; the part along the rope and any x speed are dropped.
  // For n (0, 0.8, 0.6), a velocity of (0, 0, 10) gives h = 8.
  float h = glm::dot(velocity, tangent);

  SwingStep step;
  step.up = n;
  // An undefined angle (NaN) never releases.
  const float angle = RopeAngle(position, hookPoint, config.swingRopeHeight);
  if (angle < config.hookAngleLimt) {
    step.velocity = tangent * h + engine::axis::kForward * config.swingPush;
    step.released = true;
    return step;
  }
  step.acceleration = tangent * config.swingAcc;
  h += config.swingAcc * dt;
  step.velocity = tangent * h;
  return step;
}

AirStep Airborne(engine::Vec3 velocity, bool flying, bool crossedFinishLine,
                 const ConfigData& config, float dt) {
  const engine::Vec3 drag = flying ? -config.dragCoefficient * velocity : engine::Vec3(0.0f);
  float factor = 1.0f;
  // Takes precedence over fallMultiplier; the two factors are not combined.
  if (crossedFinishLine) {
    factor = kFinishGravityFactor;
  } else if (velocity.y < 0.0f) {
    factor = config.fallMultiplier;
  }
  AirStep step;
  step.acceleration = drag + engine::Vec3(0.0f, -config.gravity * factor, 0.0f);
  step.velocity = velocity + step.acceleration * dt;
  return step;
}

float LandingHeight(float groundY, const ConfigData& config) {
  // Half the margin keeps the character inside it: with a margin of 0.2 it settles 0.1 up, and
  // TouchesGround still holds.
  return groundY + config.groundTouchMargin * 0.5f;
}

bool TouchesGround(float y, float groundY, const ConfigData& config) {
  return y - groundY < config.groundTouchMargin;
}

}  // namespace swing_kinematics
