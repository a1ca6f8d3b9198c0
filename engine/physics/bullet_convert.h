#pragma once
// Conversions between the engine's glm types and Bullet's.
#include <LinearMath/btQuaternion.h>
#include <LinearMath/btVector3.h>

#include "engine/math/math.h"

namespace engine::physics_detail {

inline btVector3 ToBt(Vec3 v) {
  return btVector3(v.x, v.y, v.z);
}
inline Vec3 FromBt(const btVector3& v) {
  return Vec3(v.x(), v.y(), v.z());
}
inline btQuaternion ToBt(Quat q) {
  return btQuaternion(q.x, q.y, q.z, q.w);
}
inline Quat FromBt(const btQuaternion& q) {
  return Quat(q.w(), q.x(), q.y(), q.z());
}

}  // namespace engine::physics_detail
