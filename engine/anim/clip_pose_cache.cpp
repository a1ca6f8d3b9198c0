/*
 * Precomputes the matrices of a clip on a model and keeps them in one process-wide list, so
 * playing a pose becomes a lookup. MakeFor fills the list, and until it has run for a model and
 * clip, Find gives nullptr for that pair. The constructor does the sampling and composing; At then
 * only picks an entry. Find and MakeFor share the registry's mutex, while At takes no lock because
 * it only reads.
 */
#include "engine/anim/clip_pose_cache.h"

#include <algorithm>
#include <cmath>
#include <mutex>

#include "engine/anim/animation_clip.h"
#include "engine/anim/animator_controller.h"
#include "engine/anim/bone.h"
#include "engine/render/model.h"

namespace engine {

namespace {
struct Registry {
  std::mutex mutex;
  // Held by pointer so that growth of the vector leaves the caches, and the addresses Find has
  // given out, where they are.
  std::vector<std::unique_ptr<ClipPoseCache>> caches;
};
// Never destroyed: renderers torn down by other statics at exit may still point into it.
Registry& R() {
  static Registry& r = *new Registry();
  return r;
}

// The caller holds r.mutex. MakeFor comes here rather than to Find, which would lock the same
// non-recursive mutex again.
const ClipPoseCache* FindLocked(const Registry& r, const Model& model, std::uint64_t serial) {
  for (const auto& c : r.caches) {
    if (c->model() == &model && c->clipSerial() == serial) return c.get();
  }
  return nullptr;
}
}  // namespace

const ClipPoseCache* ClipPoseCache::Find(const Model& model, const AnimationClip& clip) {
  Registry& r = R();
  const std::lock_guard lock(r.mutex);
  return FindLocked(r, model, clip.serial());
}

void ClipPoseCache::MakeFor(const std::shared_ptr<const Model>& model,
                            const AnimatorController& controller, const int* partOfBone) {
  Registry& r = R();
  const std::lock_guard lock(r.mutex);
  for (const AnimatorLayer& layer : controller.layers()) {
    for (const AnimatorState& state : layer.states) {
      // Also sees caches added earlier in this loop, so two states with the same clip share one.
      if (!state.clip || FindLocked(r, *model, state.clip->serial())) continue;
      r.caches.push_back(
          std::unique_ptr<ClipPoseCache>(new ClipPoseCache(model, *state.clip, partOfBone)));
    }
  }
}

ClipPoseCache::ClipPoseCache(std::shared_ptr<const Model> model, const AnimationClip& clip,
                             const int* partOfBone)
    : model_(std::move(model)), clipSerial_(clip.serial()), timing_(clip.timing()) {
  const std::size_t partCount = model_->parts().size();
  const std::size_t meshCount = static_cast<std::size_t>(model_->meshPartCount());
  const std::size_t count = static_cast<std::size_t>(timing_.frameCount) * kSteps;
  // Sized before the loop because the spans taken below point into these buffers; a later resize
  // could move them.
  parts_.resize(count * partCount);
  pivots_.resize(count * partCount);
  meshes_.resize(count * meshCount);
  poses_.resize(count);
  BoneMask bones = 0;
  for (int b = 0; b < kBoneCount; ++b) {
    if (partOfBone[b] >= 0) bones |= 1u << b;
  }
  const int hips = partOfBone[BoneIndex(Bone::Hips)];
  for (std::size_t i = 0; i < count; ++i) {
    Pose pose;
    // Sample 35, for example, is key 2 with fraction 3/16.
    clip.SampleBetween(static_cast<int>(i / kSteps),
                       static_cast<float>(i % kSteps) / static_cast<float>(kSteps), pose, bones);
    const std::span<PartPose> parts(parts_.data() + i * partCount, partCount);
    for (int b = 0; b < kBoneCount; ++b) {
      if (partOfBone[b] >= 0)
        parts[static_cast<std::size_t>(partOfBone[b])].rotation =
            pose.rotation[static_cast<std::size_t>(b)];
    }
    if (hips >= 0) parts[static_cast<std::size_t>(hips)].offset = pose.hipsOffset;
    const std::span<Mat4> pivots(pivots_.data() + i * partCount, partCount);
    const std::span<Mat4> meshes(meshes_.data() + i * meshCount, meshCount);
    MeshRenderer::ComputeMatrices(*model_, parts, pivots, meshes);
    poses_[i] = {parts, pivots, meshes};
  }
}

const ModelPose& ClipPoseCache::At(float time) const {
  // The rest of the key's weight goes to the step nearest it; a weight that rounds up to
  // the next key is that key's first step.
  int key = 0;
  float weight = 0.0f;
  timing_.Locate(time, key, weight);
  int step = static_cast<int>(std::lround(weight * kSteps));
  if (step >= kSteps) {
    step = 0;
    // With 10 keys, key 3 at weight 0.98 rounds to step 16 and becomes key 4, step 0 (index 64);
    // key 9 stays 9, which keeps the index inside poses_.
    key = std::min(key + 1, timing_.frameCount - 1);
  }
  return poses_[static_cast<std::size_t>(key * kSteps + step)];
}

}  // namespace engine
