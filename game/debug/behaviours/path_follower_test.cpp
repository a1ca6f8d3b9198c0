/*
 * Moves an object along a path by adding up small steps, while dstTravelled tells where on the
 * path to read direction and rotation. Each step ends by dropping the object onto the ground.
 * OnValidate instead places it directly at the travelled distance.
 */
#include "game/debug/behaviours/path_follower_test.h"

#include <charconv>

#include "engine/core/layers.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/path/course_path.h"
#include "engine/physics/physics.h"

namespace {
std::string FloatText(float v) {
  char buf[32];
  // to_chars writes no terminating zero, so the string is built from the range it returns.
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}
}  // namespace

void PathFollowerTest::Start() {
  dstTravelled = 0.0f;
  const int ground = engine::Layers::NameToLayer("Ground");
  groundMask = ground >= 0 ? 1u << ground : 0u;
  if (!path) return;
  transform().setPosition(path->PointAtDistance(0.0f, engine::EndOfPath::Loop));
  transform().setRotation(path->RotationAtDistance(0.0f, end));
  pathLength = path->length();
}

void PathFollowerTest::Update() {
  // Zeroing speed also freezes dstTravelled, so the object stays stopped past the end.
  if (dstTravelled > pathLength) speed = 0.0f;
  if (!shouldRun || !path) return;
  const float dt = engine::Time::deltaTime();
  transform().setPosition(transform().position() +
                          path->DirectionAtDistance(dstTravelled, engine::EndOfPath::Loop) * speed *
                              dt);
  finalRot = path->RotationAtDistance(dstTravelled, end);
  // turningSpeed is the share of the remaining turn made in one frame: 0.1 closes a tenth of it.
  transform().setRotation(engine::Slerp(transform().rotation(), finalRot, turningSpeed));
  SnapToGround(true);
  dstTravelled += speed * dt;
}

void PathFollowerTest::OnValidate() {
  if (!path) return;
  transform().setPosition(path->PointAtDistance(dstTravelled, engine::EndOfPath::Loop));
  SnapToGround(false);
}

void PathFollowerTest::SnapToGround(bool log) {
  const engine::Vec3 p = transform().position();
  engine::RaycastHit hit;
  // The ray starts at world height heightOffset, not relative to the object: at 10 it finds ground
  // between 10 and -10. On a miss the height is left alone.
  if (!engine::Physics::Raycast(engine::Vec3(p.x, heightOffset, p.z), engine::Vec3(0, -1, 0), 20.0f,
                                groundMask, hit)) {
    return;
  }
  if (log) engine::Log::Info("hit ground at " + FloatText(hit.point.y));
  transform().setPosition(engine::Vec3(p.x, hit.point.y + adjustmentOffset, p.z));
}
