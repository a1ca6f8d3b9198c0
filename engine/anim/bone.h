#pragma once
#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/math/math.h"

namespace engine {

// The bones of the humanoid skeleton a character rig can drive. A body may have fewer: the
// built-in "Character" model has one-piece limbs and no chest, neck, shoulders or feet, and a
// clip that turns a missing bone simply has no effect on it.
enum class Bone : std::uint8_t {
  Hips,
  Spine,
  Head,
  UpperArmL,
  LowerArmL,
  HandL,
  UpperArmR,
  LowerArmR,
  HandR,
  UpperLegL,
  LowerLegL,
  UpperLegR,
  LowerLegR,
  Chest,
  Neck,
  ShoulderL,
  ShoulderR,
  FootL,
  FootR,
};
inline constexpr int kBoneCount = 19;

constexpr int BoneIndex(Bone b) {
  return static_cast<int>(b);
}
// "Hips", "Spine", ..., "FootR".
std::string_view BoneName(Bone b);
std::optional<Bone> BoneFromName(std::string_view name);

// A bit per bone, for layer masks and for the bones a clip animates.
using BoneMask = std::uint32_t;
inline constexpr BoneMask kAllBones = (1u << kBoneCount) - 1u;
constexpr BoneMask MaskOf(Bone b) {
  return 1u << BoneIndex(b);
}

// A character pose relative to the rest pose: one local rotation per bone and an offset of
// the hips from their rest position (bobbing, crouching).
struct Pose {
  std::array<Quat, kBoneCount> rotation;
  Vec3 hipsOffset{0.0f};

  Pose() { rotation.fill(Identity()); }
  Quat& operator[](Bone b) { return rotation[static_cast<std::size_t>(b)]; }
  const Quat& operator[](Bone b) const { return rotation[static_cast<std::size_t>(b)]; }
};

// Normalised linear interpolation along the shorter arc: cheap and close enough to slerp for
// the small steps between baked frames and for cross-fades. Inline: it is the innermost
// operation of posing a crowd.
inline Quat Nlerp(Quat a, Quat b, float t) {
  const float d = a.w * b.w + a.x * b.x + a.y * b.y + a.z * b.z;
  const float u = 1.0f - t;
  const float v = d < 0.0f ? -t : t;
  const Quat q(u * a.w + v * b.w, u * a.x + v * b.x, u * a.y + v * b.y, u * a.z + v * b.z);
  const float len2 = q.w * q.w + q.x * q.x + q.y * q.y + q.z * q.z;
  return len2 > 1e-24f ? q * (1.0f / std::sqrt(len2)) : a;
}

// out = a blended toward b by weight w, for the bones in `mask` (override blending).
void BlendPose(Pose& out, const Pose& b, float w, BoneMask mask);
// out = out followed by b scaled by weight w, for the bones in `mask` (additive blending).
void AddPose(Pose& out, const Pose& b, float w, BoneMask mask);

}  // namespace engine
