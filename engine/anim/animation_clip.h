#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/bone.h"

namespace engine {

// A character motion as evenly spaced key poses. Sampling is two lookups and a blend per
// bone, with no trigonometry and no allocation, which keeps thousands of animated clones
// cheap. Procedural motions are baked into this form once.
class AnimationClip {
 public:
  using Generator = std::function<void(float time, Pose& out)>;

  // Bakes `generate` over [0, length] at `frameRate` key poses per second. A looping clip's
  // last key repeats its first, so playback wraps without a seam.
  static std::shared_ptr<const AnimationClip> Bake(std::string name, float length, bool loop,
                                                   BoneMask bones, const Generator& generate,
                                                   float frameRate = 30.0f);

  const std::string& name() const { return name_; }
  float length() const { return length_; }
  bool loop() const { return loop_; }
  // The bones the clip moves; the others stay at rest while it plays.
  BoneMask bones() const { return bones_; }
  int frameCount() const { return frameCount_; }

  // The pose at `time` seconds: wrapped for a looping clip, held at the ends otherwise.
  // Only the bones in `only` are written (a body without forearms needs no forearm keys).
  void Sample(float time, Pose& out, BoneMask only = kAllBones) const;

 private:
  AnimationClip() = default;
  std::string name_;
  float length_ = 1.0f;
  bool loop_ = true;
  BoneMask bones_ = kAllBones;
  int frameCount_ = 0;
  float frameRate_ = 30.0f;
  std::vector<Quat> rotations_;  // frame-major: frame * kBoneCount + bone
  std::vector<Vec3> hipsOffsets_;
};

// The built-in character motions, by name: "Idle", "Run", "Jump", "Swing", "Fly", "Dance".
class ClipLibrary {
 public:
  // nullptr for an unknown name (callers decide whether that is an error).
  static const AnimationClip* Find(std::string_view name);
  static std::vector<std::string> Names();
};

}  // namespace engine
