#include "game/session/input/up_axis.h"

#include <cmath>

namespace {
constexpr float kTinyLength = 1e-6f;
constexpr float kTinyAngle = 1e-5f;  // radians; below this a straight blend is exact enough
}  // namespace

engine::Vec3 SlerpDirection(engine::Vec3 from, engine::Vec3 to, float t) {
  t = engine::Clamp01(t);
  const float fromLength = glm::length(from);
  const float toLength = glm::length(to);
  if (fromLength < kTinyLength || toLength < kTinyLength) return from + (to - from) * t;

  const engine::Vec3 a = from / fromLength;
  const engine::Vec3 b = to / toLength;
  const float length = fromLength + (toLength - fromLength) * t;
  const float angle = std::acos(engine::Clamp(glm::dot(a, b), -1.0f, 1.0f));
  if (angle < kTinyAngle) return glm::normalize(a + (b - a) * t) * length;

  engine::Vec3 axis = glm::cross(a, b);
  if (glm::length(axis) < kTinyLength) {
    // Opposite: any perpendicular turns a onto b; prefer one in the plane of the world x axis.
    axis = glm::cross(a, engine::axis::kRight);
    if (glm::length(axis) < kTinyLength) axis = glm::cross(a, engine::axis::kUp);
  }
  const engine::Quat turn = glm::angleAxis(angle * t, glm::normalize(axis));
  return glm::normalize(turn * a) * length;
}
