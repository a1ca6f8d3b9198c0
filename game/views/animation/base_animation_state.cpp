/*
 * Finds the components a character state works on and wraps the steps the states share: starting a
 * clip, steering hand IK and showing the ball. Awake caches the pointers, and the helpers skip
 * whatever was not found, so a character without an Avatar child can still change state. The hand
 * helpers set only targets and target weights; the IK controller eases toward those weights over
 * later updates.
 */
#include "game/views/animation/base_animation_state.h"

#include "engine/anim/animator.h"
#include "engine/core/transform.h"
#include "engine/render/mesh_renderer.h"
#include "game/views/animation/ik_controller.h"
#include "game/views/animation/player_animation_controller.h"

void BaseAnimationState::Awake() {
  animationController_ = GetComponent<PlayerAnimationController>();
  if (engine::Transform* avatar = transform().Find("Avatar")) {
    animator_ = avatar->gameObject().GetComponent<engine::Animator>();
    ikController_ = avatar->gameObject().GetComponent<IkController>();
  }
}

// Only this pointer is looked up again when missing; the animator and IK controller stay as Awake
// found them.
PlayerAnimationController* BaseAnimationState::AnimationController() {
  if (!animationController_) animationController_ = GetComponent<PlayerAnimationController>();
  return animationController_;
}

void BaseAnimationState::PlayIfNotAlready(const char* state) {
  // Playing the current state again would throw it back to its first frame.
  if (animator_ && animator_->GetCurrentStateName(0) != state) animator_->Play(state, 0, 0.0f);
}

void BaseAnimationState::RightIkTo(engine::Transform* target) {
  if (!ikController_) return;
  ikController_->SetRightHandTarget(target);
  ikController_->TargetRightHandWeight = 1.0f;
}

void BaseAnimationState::SetLeftWeight(float weight) {
  if (ikController_) ikController_->TargetLeftHandWeight = weight;
}

void BaseAnimationState::SetBothWeightsZero() {
  if (!ikController_) return;
  ikController_->TargetLeftHandWeight = 0.0f;
  ikController_->TargetRightHandWeight = 0.0f;
}

void BaseAnimationState::SetBallShown(bool shown) {
  if (PlayerAnimationController* c = AnimationController(); c && c->ballRenderer)
    c->ballRenderer->setEnabled(shown);
}
