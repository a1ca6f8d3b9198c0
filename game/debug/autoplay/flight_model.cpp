/*
 * Advances a FlightState passed in by reference, so a caller can copy one state and try several
 * futures from it. Press and Release change only state, velocity and the touch flag; position
 * moves in Step alone. Step takes its motion from swing_kinematics and its ground from the probe.
 */
#include "game/debug/autoplay/flight_model.h"

#include <algorithm>

#include "game/debug/autoplay/course_probe.h"
#include "game/session/data/config_data.h"
#include "game/session/input/swing_controller.h"
#include "game/session/movement/swing_kinematics.h"

namespace kin = swing_kinematics;

namespace {
constexpr float kHookWhenRiseBelow = 5.0f;
}  // namespace

FlightModel::FlightModel(const ConfigData& config, CourseProbe& probe, float finishZ, float killY,
                         float dt)
    : config_(config), probe_(probe), finishZ_(finishZ), killY_(killY), dt_(dt) {}

void FlightModel::Press(FlightState& s) const {
  if (s.state == CharacterState::Dead || s.state == CharacterState::Battle) return;
  if (s.state == CharacterState::Running) {
    s.state = CharacterState::Jumping;
    s.velocity += config_.jumpVel * engine::Vec3(0.0f, 1.0f, 0.1f);
  } else if (s.state != CharacterState::Swinging) {
    s.state = CharacterState::Hooking;
  }
  s.touchDown = true;
}

void FlightModel::Release(FlightState& s) const {
  s.touchDown = false;
  switch (s.state) {
    case CharacterState::Running:
    case CharacterState::Dead:
    case CharacterState::Battle:
    case CharacterState::Finished:
      return;
    default:
      // The push is added in every state that reaches here, Flying included, not just when a rope
      // is let go.
      s.velocity.z += config_.swingPush;
      s.state = CharacterState::Flying;
  }
}

FlightEnd FlightModel::Step(FlightState& s) const {
  // The rope.
  switch (s.state) {
    case CharacterState::Hooking: {
      // The length uses the time before this frame is added: at dt = 0.02 the third hooking frame
      // tests 0.04 seconds of growth.
      const float length = config_.hookGrowthSpeed * s.hookTime;
      s.hookTime += dt_;
      if (length > config_.swingRopeHeight) {
        // The anchor's base has x = 0, so it does not follow the player's place across the course.
        s.hookPoint = engine::Vec3(0.0f, s.position.y, s.position.z) +
                      SwingController::RopeDirection(config_.hookAngle) * length;
        // The movement below sees the new state, so the first swing step falls in this same frame.
        s.state = CharacterState::Swinging;
        if (s.velocity.y <= 0.0f) s.velocity.y = 0.0f;
      }
      break;
    }
    case CharacterState::Jumping:
      // The rope starts growing only in the next Step, because this switch has already picked its
      // case.
      if (s.velocity.y < kHookWhenRiseBelow && s.touchDown) s.state = CharacterState::Hooking;
      break;
    case CharacterState::Swinging:
      break;
    default:
      // Clearing the time here lets a rope thrown after a flight grow from zero again.
      s.hookTime = 0.0f;
      break;
  }

  // The movement.
  if (s.state == CharacterState::Swinging) {
    const kin::SwingStep step = kin::Swing(s.velocity, s.position, s.hookPoint, config_, dt_);
    s.velocity = step.velocity;
    if (step.released) s.state = CharacterState::Flying;
  } else {
    const kin::AirStep step =
        kin::Airborne(s.velocity, s.state == CharacterState::Flying, s.crossedFinish, config_, dt_);
    s.velocity = step.velocity;
    // A rising player cannot land, so a jump is not caught by the ground it leaves.
    if (s.velocity.y <= 0.0f) {
      const auto ground = probe_.GroundUnder(s.position);
      if (ground && kin::TouchesGround(s.position.y, *ground, config_)) {
        s.position.y = kin::LandingHeight(*ground, config_);
        s.velocity.x = 0.0f;
        s.velocity.y = 0.0f;
        s.state = CharacterState::Running;
        // With x and y zeroed this moves the player along z only; returning here skips the
        // clearance, finish and fall checks.
        s.position += s.velocity * dt_;
        return FlightEnd::Landed;
      }
    }
  }
  s.position += s.velocity * dt_;

  if (s.state == CharacterState::Swinging || s.state == CharacterState::Hooking) {
    if (const auto top = probe_.GroundTop(s.position.x, s.position.z)) {
      s.lowestClearance = std::min(s.lowestClearance, s.position.y - *top);
    }
  }
  // The finish check runs after the movement; it lets go of the rope without a push.
  if (!s.crossedFinish && s.position.z >= finishZ_) {
    // Set once and passed to Airborne from the next Step on.
    s.crossedFinish = true;
    if (s.state == CharacterState::Swinging) s.state = CharacterState::Flying;
  }
  return s.position.y < killY_ ? FlightEnd::Fell : FlightEnd::Flying;
}
