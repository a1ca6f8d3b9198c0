#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/anim/animation_clip.h"
#include "engine/render/mesh_renderer.h"

namespace engine {

class AnimatorController;
class Model;

// Every pose of one clip on one model body at evenly spaced times (kSteps between two keys),
// worked out when the cache is made, so a crowd of bodies playing the clip shares a few
// poses instead of each sampling and composing its own. A body draws the pose nearest its
// time: 1/16 of a key interval (about a millisecond at 30 keys a second) is far below what
// a frame shows, and clones that play in step land on the same pose exactly.
class ClipPoseCache {
 public:
  static constexpr int kSteps = 16;

  // The cache of `clip` on `model`, or nullptr while none was made (any thread).
  static const ClipPoseCache* Find(const Model& model, const AnimationClip& clip);
  // Makes the caches of every clip `controller` plays on `model` that do not exist yet, all
  // at once so that later state changes allocate nothing (main thread; a few megabytes at
  // most). `partOfBone` names the model part each bone turns (-1: none); every part must be
  // a bone. Caches live as long as the process: renderers point into them.
  static void MakeFor(const std::shared_ptr<const Model>& model,
                      const AnimatorController& controller, const int* partOfBone);

  // The pose nearest `time` seconds of the clip (wrapped or held as the clip plays).
  const ModelPose& At(float time) const;
  std::uint64_t clipSerial() const { return clipSerial_; }
  const Model* model() const { return model_.get(); }

 private:
  ClipPoseCache(std::shared_ptr<const Model> model, const AnimationClip& clip,
                const int* partOfBone);

  std::shared_ptr<const Model> model_;
  std::uint64_t clipSerial_;
  AnimationClip::Timing timing_;  // a copy: content clips may be freed before the cache
  std::vector<PartPose> parts_;
  std::vector<Mat4> pivots_;
  std::vector<Mat4> meshes_;
  std::vector<ModelPose> poses_;  // key * kSteps + step
};

}  // namespace engine
