/*
 * Turns a motion function into evenly spaced key poses once, then plays it back by blending
 * neighbouring keys. Bake fills the rotation and hips tables and hands the clip out as const, so
 * sampling only reads them. Sample has Locate turn a time into a key and a weight, then
 * SampleBetween blends that key with the next; a caller may also run the two steps itself.
 */
#include "engine/anim/animation_clip.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace engine {

AnimationClip::AnimationClip() {
  static std::atomic<std::uint64_t> next{1};
  // Relaxed order is enough: the atomic add alone makes the numbers unique, and no other data
  // depends on it.
  serial_ = next.fetch_add(1, std::memory_order_relaxed);
}

std::shared_ptr<const AnimationClip> AnimationClip::Bake(std::string name, float length, bool loop,
                                                         BoneMask bones, const Generator& generate,
                                                         float frameRate) {
  auto clip = std::shared_ptr<AnimationClip>(new AnimationClip());
  clip->name_ = std::move(name);
  // The floor keeps the division for frameRate_ and the fmod in Locate away from zero.
  clip->length_ = std::max(length, 1e-3f);
  clip->loop_ = loop;
  clip->bones_ = bones;
  // A length of 0.5 at 25 keys per second gives 12.5, rounded up to 13 intervals and 14 keys, and
  // the stored rate becomes 26.
  const int intervals = std::max(1, static_cast<int>(std::ceil(clip->length_ * frameRate)));
  clip->frameCount_ = intervals + 1;
  // Spacing is adjusted so the last key lands exactly on the clip's end.
  clip->frameRate_ = static_cast<float>(intervals) / clip->length_;
  clip->rotations_.resize(static_cast<std::size_t>(clip->frameCount_) * kBoneCount);
  clip->hipsOffsets_.resize(static_cast<std::size_t>(clip->frameCount_));
  Pose pose;
  for (int f = 0; f < clip->frameCount_; ++f) {
    // Baking the wrap key from time 0 makes the seam exact even for generators that are
    // not perfectly periodic.
    const float t = (loop && f == intervals) ? 0.0f : static_cast<float>(f) / clip->frameRate_;
    // A fresh pose per key stops values the generator leaves unwritten from carrying over.
    pose = Pose();
    generate(t, pose);
    for (int b = 0; b < kBoneCount; ++b) {
      clip->rotations_[static_cast<std::size_t>(f * kBoneCount + b)] =
          (bones & (1u << b)) ? glm::normalize(pose.rotation[static_cast<std::size_t>(b)])
                              : Identity();
    }
    clip->hipsOffsets_[static_cast<std::size_t>(f)] = pose.hipsOffset;
  }
  return clip;
}

void AnimationClip::Sample(float time, Pose& out, BoneMask only) const {
  int key = 0;
  float weight = 0.0f;
  timing().Locate(time, key, weight);
  SampleBetween(key, weight, out, only);
}

void AnimationClip::Timing::Locate(float time, int& key, float& weight) const {
  float t;
  if (!std::isfinite(time)) {
    t = 0.0f;
  } else if (loop) {
    t = std::fmod(time, length);
    // fmod keeps the sign of the time: -0.25 in a clip of length 1 becomes 0.75.
    if (t < 0.0f) t += length;
  } else {
    t = std::clamp(time, 0.0f, length);
  }
  const float x = t * frameRate;
  // At the very end of a held clip this is the last key with weight 0.
  key = std::clamp(static_cast<int>(x), 0, frameCount - 1);
  weight = std::clamp(x - static_cast<float>(key), 0.0f, 1.0f);
}

void AnimationClip::SampleBetween(int key, float weight, Pose& out, BoneMask only) const {
  const int f0 = std::clamp(key, 0, frameCount_ - 1);
  const int f1 = std::min(f0 + 1, frameCount_ - 1);
  const float w = weight;
  const Quat* a = &rotations_[static_cast<std::size_t>(f0 * kBoneCount)];
  const Quat* b = &rotations_[static_cast<std::size_t>(f1 * kBoneCount)];
  for (int i = 0; i < kBoneCount; ++i) {
    if (only & (1u << i)) out.rotation[static_cast<std::size_t>(i)] = Nlerp(a[i], b[i], w);
  }
  // Written whatever `only` holds, unlike the rotations.
  out.hipsOffset = hipsOffsets_[static_cast<std::size_t>(f0)] * (1.0f - w) +
                   hipsOffsets_[static_cast<std::size_t>(f1)] * w;
}

}  // namespace engine
