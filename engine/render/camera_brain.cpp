/*
 * Moves a camera to the pose of the highest-ranked virtual camera, easing over when that choice
 * changes. ManualUpdate first settles who is active and whether a blend starts, then steps the
 * virtual cameras, and finally hands one pose to Apply. Apply also remembers that pose, so a blend
 * interrupted halfway can continue from what was last shown.
 */
#include "engine/render/camera_brain.h"

#include "engine/core/game_object.h"
#include "engine/core/list_snapshots.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"

namespace engine {
namespace {
CameraPose Mix(const CameraPose& a, const CameraPose& b, float t) {
  CameraPose out;
  out.position = a.position + (b.position - a.position) * t;
  out.rotation = Slerp(a.rotation, b.rotation, t);
  out.fieldOfView = a.fieldOfView + (b.fieldOfView - a.fieldOfView) * t;
  return out;
}
float EaseInOut(float t) {
  t = Clamp01(t);
  // Smoothstep, with zero slope at both ends: 0.25 gives 0.15625, 0.5 gives 0.5.
  return t * t * (3.0f - 2.0f * t);
}
}  // namespace

CameraBrain::~CameraBrain() {
  LiveList<CameraBrain>::Remove(liveSlot_);
}
void CameraBrain::OnEnable() {
  LiveList<CameraBrain>::Add(this, liveSlot_);
}
void CameraBrain::OnDisable() {
  LiveList<CameraBrain>::Remove(liveSlot_);
}

float CameraBrain::blendProgress() const {
  if (!blending_ || blendDuration_ <= 0.0f) return 1.0f;
  return Clamp01(blendElapsed_ / blendDuration_);
}

void CameraBrain::UpdateAll() {
  // Copied: a brain's camera move may enable or disable components.
  static ListSnapshots<CameraBrain*> passes;
  const auto brains = passes.Take(LiveList<CameraBrain>::items());
  for (CameraBrain* b : brains.items()) {
    // Checked at the moment of the call, since a brain stepped earlier in this pass may have
    // disabled this one.
    if (!b->isActiveAndEnabled()) continue;
    b->ManualUpdate(b->ignoreTimeScale ? Time::unscaledDeltaTime() : Time::deltaTime());
  }
}

void CameraBrain::ManualUpdate(float dt) {
  VirtualCamera* best = VirtualCamera::Highest();
  if (best != active_.get()) {
    if (!best) {
      // Nothing to show: keep the camera where it is.
      active_ = nullptr;
      blending_ = false;
      return;
    }
    // Before the first Apply there is no view to blend from, so the first camera is cut to
    // directly.
    if (hasOutput_ && defaultBlendTime > 0.0f) {
      // Blend from the live previous camera, or from what was on screen if a blend was cut.
      if (blending_ || !active_) {
        from_ = nullptr;
        fromSnapshot_ = output_;
      } else {
        // Must be read before active_ is replaced by the new camera below.
        from_ = active_;
        fromSnapshot_ = active_->lastPose();
      }
      blending_ = true;
      blendElapsed_ = 0.0f;
      blendDuration_ = defaultBlendTime;
    } else {
      blending_ = false;
    }
    active_ = best;
  }
  if (!best) return;

  // Every live virtual camera keeps its damping and shake current, shown or not.
  for (VirtualCamera* v : VirtualCamera::live()) {
    // The incoming and outgoing cameras are stepped further down; stepping them here too would
    // advance them twice by the same dt.
    if (v != best && v != from_.get() && v->isActiveAndEnabled()) v->UpdatePose(dt);
  }
  const CameraPose target = best->UpdatePose(dt);
  CameraPose pose = target;
  if (blending_) {
    blendElapsed_ += dt;
    CameraPose from = fromSnapshot_;
    // If the outgoing camera is disabled or gone, the blend carries on from its last snapshot.
    if (VirtualCamera* f = from_.get(); f && f->isActiveAndEnabled()) {
      from = f->UpdatePose(dt);
      fromSnapshot_ = from;
    }
    // On the last step pose already equals target, so the blend lands exactly on it.
    if (blendElapsed_ >= blendDuration_) {
      blending_ = false;
      from_ = nullptr;
    } else {
      pose = Mix(from, target, EaseInOut(blendElapsed_ / blendDuration_));
    }
  }
  Apply(pose);
}

void CameraBrain::Apply(const CameraPose& pose) {
  output_ = pose;
  hasOutput_ = true;
  transform().SetPositionAndRotation(pose.position, pose.rotation);
  if (Camera* cam = GetComponent<Camera>()) cam->fieldOfView = pose.fieldOfView;
}

}  // namespace engine
