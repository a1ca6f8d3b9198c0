#pragma once
#include "engine/math/math.h"

struct ConfigData;

// The player's hand-written motion model, one frame at a time. The movement controller
// steps the player with it and the autoplay bot looks ahead with the very same numbers.
namespace swing_kinematics {

inline constexpr float kRadToDeg = 57.29578f;
inline constexpr float kGroundRayLift = 2.0f;  // the ground ray starts this far above the agent
inline constexpr float kGroundRayLength = 100.0f;
inline constexpr float kFinishGravityFactor = 2.5f;
inline constexpr float kUpBlend = 0.6f;
inline constexpr float kWindFXSpeed = 45.0f;
inline constexpr float kBodyRadius = 0.45f;  // how close the player comes to a platform's side

// Rope angle in degrees: positive behind the anchor, negative past it. NaN when the player is
// farther from the anchor along z than the rope is long.
float RopeAngle(engine::Vec3 position, engine::Vec3 hookPoint, float ropeLength);

struct SwingStep {
  engine::Vec3 velocity{0.0f};
  engine::Vec3 acceleration{0.0f};
  engine::Vec3 up{0.0f, 1.0f, 0.0f};  // toward the anchor
  bool released = false;              // swung past the release angle: the player flies now
};
// Speed along the rope's tangent grows by swingAcc every second; swung past hookAngleLimt the
// rope lets go, keeping the swing speed plus the release push.
SwingStep Swing(engine::Vec3 velocity, engine::Vec3 position, engine::Vec3 hookPoint,
                const ConfigData& config, float dt);

struct AirStep {
  engine::Vec3 velocity{0.0f};
  engine::Vec3 acceleration{0.0f};
};
// Gravity (stronger while falling, and after the finish line whatever the direction) plus,
// while flying, drag linear in the velocity.
AirStep Airborne(engine::Vec3 velocity, bool flying, bool crossedFinishLine,
                 const ConfigData& config, float dt);

// Where a landing character settles: just above the ground it touched.
float LandingHeight(float groundY, const ConfigData& config);
// A falling character at height y over ground at groundY has touched it.
bool TouchesGround(float y, float groundY, const ConfigData& config);

}  // namespace swing_kinematics
