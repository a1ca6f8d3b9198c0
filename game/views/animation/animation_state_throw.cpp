/*
 * Sends the right hand to the throw target through its IK proxy, checks the remaining distance on
 * each update and asks the controller for Run once the hand is close. The ball is hidden until the
 * state ends.
 */
#include "game/views/animation/animation_state_throw.h"

#include "game/views/animation/ik_controller.h"
#include "game/views/animation/lerp_to.h"
#include "game/views/animation/player_animation_controller.h"

void AnimationStateThrow::ActivateState() {
  isActive = true;
  RightIkTo(rightHandTarget);
  SetLeftWeight(0.0f);
  SetBallShown(false);
}

void AnimationStateThrow::DeactivateState() {
  isActive = false;
  SetBallShown(true);
}

void AnimationStateThrow::Update() {
  // Without the active test this component would force Run during other states whenever the hand
  // came near its target.
  if (!isActive || !GetIkController() || !GetIkController()->rightHandTarget) return;
  // The throw is over once the hand has reached its target.
  if (GetIkController()->rightHandTarget->DistanceToTarget() < 0.2f && AnimationController())
    AnimationController()->SetAnimationState(PlayerAnimationState::Run);
}
