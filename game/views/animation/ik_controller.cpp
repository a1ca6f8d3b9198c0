/*
 * Feeds hand goals to the animator's IK pass. Callers set a target transform and a target weight
 * for each hand; Update eases the current weights, and the animator's callback writes each proxy's
 * position and rotation with them. The callback lives from Awake to OnDestroy.
 */
#include "game/views/animation/ik_controller.h"

#include <algorithm>

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "game/views/animation/lerp_to.h"

void IkController::Awake() {
  _animator = GetComponent<engine::Animator>();
  if (_animator) {
    listener_ = _animator->AddIKListener([this](engine::Animator&, int) {
      // The listener stays registered while the component is disabled, so the enabled test is made
      // on each call.
      if (isActiveAndEnabled()) OnAnimatorIK();
    });
  }
}

// The listener captures this object, so it must be removed before the object goes away.
void IkController::OnDestroy() {
  if (_animator && listener_) _animator->RemoveListener(listener_);
  listener_ = 0;
}

void IkController::Update() {
  // Each update closes 5 * deltaTime of the gap: at 0.02 s a weight going from 0 to 1 passes 0.1,
  // then 0.19. The cap keeps a frame longer than 0.2 s from overshooting.
  const float t = std::min(1.0f, 5.0f * engine::Time::deltaTime());
  _currentLeftHandWeight += (TargetLeftHandWeight - _currentLeftHandWeight) * t;
  _currentRightHandWeight += (TargetRightHandWeight - _currentRightHandWeight) * t;
}

void IkController::OnAnimatorIK() {
  if (!_animator) return;
  auto apply = [this](engine::AvatarIKGoal goal, const LerpTo* proxy, float weight) {
    // A hand without a proxy keeps whatever goal and weight the animator already has.
    if (!proxy) return;
    _animator->SetIKPositionWeight(goal, weight);
    _animator->SetIKRotationWeight(goal, weight);
    _animator->SetIKPosition(goal, proxy->transform().position());
    _animator->SetIKRotation(goal, proxy->transform().rotation());
  };
  apply(engine::AvatarIKGoal::LeftHand, leftHandTarget, _currentLeftHandWeight);
  apply(engine::AvatarIKGoal::RightHand, rightHandTarget, _currentRightHandWeight);
}

// The proxies must be set in content; without one the target has nowhere to go.
engine::Transform* IkController::LeftHandTarget() const {
  return leftHandTarget ? leftHandTarget->target : nullptr;
}
// The target is stored on the proxy, which follows it, so a change of target does not itself move
// the hand goal.
void IkController::SetLeftHandTarget(engine::Transform* target) {
  if (leftHandTarget) {
    leftHandTarget->target = target;
  } else {
    engine::Log::Error("IkController on '" + gameObject().name() + "': no left hand proxy");
  }
}
engine::Transform* IkController::RightHandTarget() const {
  return rightHandTarget ? rightHandTarget->target : nullptr;
}
void IkController::SetRightHandTarget(engine::Transform* target) {
  if (rightHandTarget) {
    rightHandTarget->target = target;
  } else {
    engine::Log::Error("IkController on '" + gameObject().name() + "': no right hand proxy");
  }
}
