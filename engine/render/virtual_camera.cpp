/*
 * Computes where a virtual camera stands and looks, and picks which enabled one wins. Enabling
 * puts the camera in the live list and subscribes it to camera impulses; disabling undoes both.
 * UpdatePose follows the target first, aims from the resulting position, and adds the shake last.
 */
#include "engine/render/virtual_camera.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"

namespace engine {
namespace {
// Starts at 1, so a stamp of 0 marks a camera never enabled or re-prioritised.
std::uint64_t gNextStamp = 1;
}

VirtualCamera::~VirtualCamera() {
  LiveList<VirtualCamera>::Remove(liveSlot_);
  // The listener captures this, so it must not outlive the object. OnDisable zeroes the id, which
  // keeps it from being removed twice.
  if (impulseListener_) CameraImpulses::RemoveListener(impulseListener_);
}

void VirtualCamera::OnEnable() {
  stamp_ = gNextStamp++;
  // The first update after enabling jumps to the follow point instead of gliding from a stale
  // position.
  hasDampedPosition_ = false;
  LiveList<VirtualCamera>::Add(this, liveSlot_);
  impulseListener_ =
      CameraImpulses::AddListener([this](const CameraImpulse& i) { shake_.Add(i, Time::time()); });
}

void VirtualCamera::OnDisable() {
  LiveList<VirtualCamera>::Remove(liveSlot_);
  if (impulseListener_) CameraImpulses::RemoveListener(impulseListener_);
  impulseListener_ = 0;
  shake_.Clear();
}

void VirtualCamera::SetPriority(int priority) {
  // Setting the same priority again must not renew the stamp, or it would win ties.
  if (priority == priority_) return;
  priority_ = priority;
  stamp_ = gNextStamp++;
}

VirtualCamera* VirtualCamera::Highest() {
  VirtualCamera* best = nullptr;
  for (VirtualCamera* v : live()) {
    if (!v->isActiveAndEnabled()) continue;
    if (!best || v->priority_ > best->priority_ ||
        (v->priority_ == best->priority_ && v->stamp_ > best->stamp_)) {
      best = v;
    }
  }
  return best;
}

CameraPose VirtualCamera::UpdatePose(float dt) {
  const Transform& t = transform();
  Vec3 position = t.position();
  if (GameObject* target = follow.get()) {
    const Vec3 goal = target->transform().position() + followOffset;
    if (followDamping > 0.0f && hasDampedPosition_) {
      // Frame-rate independent exponential approach.
      const float k = 1.0f - std::exp(-std::max(dt, 0.0f) * 4.6f / followDamping);
      dampedPosition_ += (goal - dampedPosition_) * k;
    } else {
      dampedPosition_ = goal;
    }
    hasDampedPosition_ = true;
    position = dampedPosition_;
  }
  Quat rotation = t.rotation();
  if (GameObject* target = lookAt.get()) {
    const Vec3 dir = target->transform().position() + lookAtOffset - position;
    // A target almost at the camera gives no usable direction, so the camera's own rotation is
    // kept.
    if (SqrMagnitude(dir) > 1e-10f) rotation = LookRotation(dir, axis::kUp);
  }
  const Vec3 right = rotation * axis::kRight;
  const Vec3 up = rotation * axis::kUp;
  // The shake goes into the pose only, never into dampedPosition_, so it cannot build up in the
  // damping.
  pose_.position =
      position + (shake_.active() ? shake_.Offset(Time::time(), right, up) : Vec3(0.0f));
  pose_.rotation = rotation;
  pose_.fieldOfView = fieldOfView;
  return pose_;
}

}  // namespace engine
