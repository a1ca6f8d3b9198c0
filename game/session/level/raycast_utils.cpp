/*
 * Physics probes around a point or a transform: a swept sphere that tells where an obstacle was
 * struck relative to that obstacle, and downward rays for the floor and the end board. Each query
 * turns a layer into a mask, casts, and reports a miss as a zero vector, an empty hit or false.
 * Only the ground mask is kept between calls.
 */
#include "game/session/level/raycast_utils.h"

#include "engine/core/layers.h"
#include "engine/core/transform.h"

namespace {

constexpr float kObstacleProbeRadius = 0.5f;
constexpr float kObstacleProbeLength = 2.0f;
// A fixed world height, not one relative to the caller: with the length of 20 the ray covers y
// from 10 down to -10.
constexpr float kGroundProbeHeight = 10.0f;
constexpr float kGroundProbeLength = 20.0f;
constexpr float kEndboardProbeRise = 5.0f;
constexpr float kEndboardProbeLength = 30.0f;
const engine::Vec3 kDown(0.0f, -1.0f, 0.0f);

std::uint32_t GroundMask() {
  // Layers come from content, read on first use; a static initializer would run too early.
  if (RaycastUtils::groundLayerMask == 0)
    RaycastUtils::groundLayerMask = engine::Layers::GetMask({"Ground"});
  return RaycastUtils::groundLayerMask;
}

}  // namespace

std::uint32_t RaycastUtils::groundLayerMask = 0;

engine::Vec3 RaycastUtils::GetForceFromObstacles(const engine::Transform& transform,
                                                 engine::Vec3 dir, std::uint32_t layerMask) {
  engine::RaycastHit hit;
  if (!engine::Physics::SphereCast(transform.position(), kObstacleProbeRadius, dir,
                                   kObstacleProbeLength, layerMask, hit)) {
    return engine::Vec3(0.0f);
  }
  const engine::Transform* other = hit.transform();
  // Runs from the object's position to the contact: an object at z 10 struck at z 9.5 gives z
  // -0.5. The vector is not normalized.
  return other ? hit.point - other->position() : engine::Vec3(0.0f);
}

engine::Vec3 RaycastUtils::GetForceFromObstacles(const engine::Transform& transform,
                                                 engine::Vec3 dir, std::string_view layerName) {
  return GetForceFromObstacles(transform, dir, engine::Layers::GetMask({layerName}));
}

engine::RaycastHit RaycastUtils::GetGroundRayCastAtPos(engine::Vec3 pos) {
  engine::RaycastHit hit;
  if (!engine::Physics::Raycast(engine::Vec3(pos.x, kGroundProbeHeight, pos.z), kDown,
                                kGroundProbeLength, GroundMask(), hit)) {
    // A fresh hit, so the result of a miss does not depend on what the cast left in `hit`.
    return engine::RaycastHit{};
  }
  return hit;
}

bool RaycastUtils::GetEndboardTopHit(const engine::Transform& ct, engine::RaycastHit& hit) {
  const engine::Vec3 origin = ct.position() + engine::Vec3(0.0f, kEndboardProbeRise, 0.0f);
  return engine::Physics::Raycast(origin, kDown, kEndboardProbeLength,
                                  engine::Layers::GetMask({"EndBoard"}), hit);
}
