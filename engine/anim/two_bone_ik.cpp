#include "engine/anim/two_bone_ik.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
float AngleBetween(Vec3 a, Vec3 b) {
  const float la = glm::length(a), lb = glm::length(b);
  if (la < 1e-9f || lb < 1e-9f) return 0.0f;
  return std::acos(std::clamp(glm::dot(a, b) / (la * lb), -1.0f, 1.0f));
}

// Normal of the plane the middle joint bends in.
Vec3 BendAxis(Vec3 toRoot, Vec3 toEnd, Vec3 pole) {
  Vec3 n = glm::cross(toRoot, toEnd);
  const float scale = glm::length(toRoot) * glm::length(toEnd);
  if (glm::length(n) > 1e-4f * scale) return glm::normalize(n);
  // Straight (or folded) chain: bending about pole x (root - mid) moves the middle joint
  // toward the pole.
  for (Vec3 p : {pole, Vec3(0, 0, -1), Vec3(0, -1, 0), Vec3(1, 0, 0)}) {
    n = glm::cross(p, toRoot);
    if (glm::length(n) > 1e-4f * glm::length(toRoot) * std::max(glm::length(p), 1e-9f))
      return glm::normalize(n);
  }
  return Vec3(1, 0, 0);
}
}  // namespace

TwoBoneIKResult SolveTwoBoneIK(Vec3 root, Vec3 mid, Vec3 end, Vec3 target, Vec3 pole) {
  TwoBoneIKResult r;
  const float l1 = glm::length(mid - root), l2 = glm::length(end - mid);
  const float want = glm::length(target - root);
  const float lo = std::abs(l1 - l2), hi = l1 + l2;
  r.reached = want >= lo - 1e-5f && want <= hi + 1e-5f;
  const float span = std::clamp(want, lo, hi);

  if (l1 > 1e-6f && l2 > 1e-6f) {
    // Interior angle at the middle joint that makes |end - root| == span.
    const float cosWanted = (l1 * l1 + l2 * l2 - span * span) / (2.0f * l1 * l2);
    const float wanted = std::acos(std::clamp(cosWanted, -1.0f, 1.0f));
    const float current = AngleBetween(root - mid, end - mid);
    const Vec3 axis = BendAxis(root - mid, end - mid, pole);
    r.midDelta = glm::angleAxis(wanted - current, axis);
  }
  const Vec3 bentEnd = mid + r.midDelta * (end - mid);
  r.rootDelta = FromToRotation(bentEnd - root, target - root);
  r.end = root + r.rootDelta * (bentEnd - root);
  return r;
}

Quat SolveAimIK(Vec3 root, Vec3 end, Vec3 target) {
  return FromToRotation(end - root, target - root);
}

}  // namespace engine
