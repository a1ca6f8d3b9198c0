/*
 * Maps bones to their names and back, and layers one pose onto another for the bones in a mask.
 * Blending pulls the output toward the new pose, while adding turns it further, so the order of
 * layers changes the result. The hips offset follows the mask bit of the hips bone.
 */
#include "engine/anim/bone.h"

#include <algorithm>

namespace engine {

namespace {
// Indexed by the enum value, so the order must match Bone exactly.
constexpr std::array<std::string_view, kBoneCount> kNames = {
    "Hips",      "Spine",     "Head",      "UpperArmL", "LowerArmL", "HandL",     "UpperArmR",
    "LowerArmR", "HandR",     "UpperLegL", "LowerLegL", "UpperLegR", "LowerLegR", "Chest",
    "Neck",      "ShoulderL", "ShoulderR", "FootL",     "FootR",
};
}  // namespace

std::string_view BoneName(Bone b) {
  return kNames[static_cast<std::size_t>(b)];
}

std::optional<Bone> BoneFromName(std::string_view name) {
  for (int i = 0; i < kBoneCount; ++i) {
    if (kNames[static_cast<std::size_t>(i)] == name) return static_cast<Bone>(i);
  }
  return std::nullopt;
}

void BlendPose(Pose& out, const Pose& b, float w, BoneMask mask) {
  if (w <= 0.0f) return;
  for (int i = 0; i < kBoneCount; ++i) {
    if (!(mask & (1u << i))) continue;
    auto& q = out.rotation[static_cast<std::size_t>(i)];
    q = w >= 1.0f ? b.rotation[static_cast<std::size_t>(i)]
                  : Nlerp(q, b.rotation[static_cast<std::size_t>(i)], w);
  }
  if (mask & MaskOf(Bone::Hips))
    out.hipsOffset += (b.hipsOffset - out.hipsOffset) * std::min(w, 1.0f);
}

void AddPose(Pose& out, const Pose& b, float w, BoneMask mask) {
  if (w <= 0.0f) return;
  for (int i = 0; i < kBoneCount; ++i) {
    if (!(mask & (1u << i))) continue;
    const auto& d = b.rotation[static_cast<std::size_t>(i)];
    auto& q = out.rotation[static_cast<std::size_t>(i)];
    // Multiplying on the right turns the bone in its already posed frame; half of a 40 degree turn
    // adds 20.
    q = glm::normalize(q * (w >= 1.0f ? d : Nlerp(Identity(), d, w)));
  }
  if (mask & MaskOf(Bone::Hips)) out.hipsOffset += b.hipsOffset * w;
}

}  // namespace engine
