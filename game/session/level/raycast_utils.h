#pragma once
#include <cstdint>
#include <string_view>

#include "engine/math/math.h"
#include "engine/physics/physics.h"

namespace engine {
class Transform;
}

// Small ray and sphere queries on named layers.
class RaycastUtils {
 public:
  RaycastUtils() = delete;

  // The mask of "Ground"; filled on first use.
  static std::uint32_t groundLayerMask;

  // A sphere of radius 0.5 cast from the transform along `dir` for at most 2 units: the hit
  // point minus the hit object's position, or zero when nothing is in the way.
  static engine::Vec3 GetForceFromObstacles(const engine::Transform& transform, engine::Vec3 dir,
                                            std::uint32_t layerMask);
  static engine::Vec3 GetForceFromObstacles(const engine::Transform& transform, engine::Vec3 dir,
                                            std::string_view layerName);
  // Straight down from (pos.x, 10, pos.z) for at most 20 units on "Ground"; an empty hit
  // (null collider) when nothing is there.
  static engine::RaycastHit GetGroundRayCastAtPos(engine::Vec3 pos);
  // Straight down from 5 above `ct` for at most 30 units on "EndBoard".
  static bool GetEndboardTopHit(const engine::Transform& ct, engine::RaycastHit& hit);
};
