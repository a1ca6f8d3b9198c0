#pragma once
// The small vector rules of the crowd's steering, written once so that every path that
// steers clones (the grid-accelerated pass, tools, checks) rounds exactly alike.
#include <cmath>

#include "engine/math/math.h"

namespace crowd_math {

using engine::Vec3;

// v when its length is at most maxForce, else v scaled to length maxForce.
inline Vec3 Limit(Vec3 v, float maxForce) {
  const float len = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
  if (len <= maxForce) return v;
  const float k = maxForce / len;
  return Vec3(v.x * k, v.y * k, v.z * k);
}

// Unit vector of v; zero for (nearly) zero vectors, so coincident clones push nothing.
inline Vec3 UnitOrZero(Vec3 v) {
  const float len = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
  if (len <= 1e-5f) return Vec3(0.0f);
  const float inv = 1.0f / len;
  return Vec3(v.x * inv, v.y * inv, v.z * inv);
}

inline float Length(Vec3 v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

}  // namespace crowd_math
