#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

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

  // A keyframed clip from its JSON form (see clip_json.cpp). nullptr with `error` naming the
  // place of the fault.
  static std::shared_ptr<const AnimationClip> FromJson(const nlohmann::json& j, std::string name,
                                                       std::string& error);

  const std::string& name() const { return name_; }
  float length() const { return length_; }
  bool loop() const { return loop_; }
  // The bones the clip moves; the others stay at rest while it plays.
  BoneMask bones() const { return bones_; }
  int frameCount() const { return frameCount_; }

  // The pose at `time` seconds: wrapped for a looping clip, held at the ends otherwise.
  // Only the bones in `only` are written (a body without forearms needs no forearm keys).
  void Sample(float time, Pose& out, BoneMask only = kAllBones) const;
  // The two steps of Sample: the key a time falls after (`key`) and the share of the next
  // key (`weight`, 0..1), then the pose between them.
  struct Timing {
    float length;
    float frameRate;
    int frameCount;
    bool loop;
    void Locate(float time, int& key, float& weight) const;
  };
  Timing timing() const { return {length_, frameRate_, frameCount_, loop_}; }
  void SampleBetween(int key, float weight, Pose& out, BoneMask only = kAllBones) const;
  // Unique per clip made in this process (an address may be reused after a clip is freed).
  std::uint64_t serial() const { return serial_; }

 private:
  AnimationClip();
  std::uint64_t serial_;
  std::string name_;
  float length_ = 1.0f;
  bool loop_ = true;
  BoneMask bones_ = kAllBones;
  int frameCount_ = 0;
  float frameRate_ = 30.0f;
  std::vector<Quat> rotations_;  // frame-major: frame * kBoneCount + bone
  std::vector<Vec3> hipsOffsets_;
};

// Character motions by name: the built-in ones ("Idle", "Run", "Jump", "Swing", "Fly",
// "Dance"), then keyframed clips from content, where a name such as "Humanoid/Run" is the
// file content/Resources/Animations/Humanoid/Run.json.
class ClipLibrary {
 public:
  // nullptr for a name that is neither (callers decide whether that is an error); a content
  // clip that does not load is logged once.
  static const AnimationClip* Find(std::string_view name);
  // The built-in names.
  static std::vector<std::string> Names();
  // Forgets the content clips loaded so far (after the content folder changes).
  static void ClearContentCache();
};

}  // namespace engine
