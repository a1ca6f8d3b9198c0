/*
 * Shows the ball and gives IK the right hand only.
 */
#include "game/views/animation/animation_state_idle.h"

#include "engine/anim/animator.h"

void AnimationStateIdle::ActivateState() {
  isActive = true;
  SetBallShown(true);
  RightIkTo(rightHandTarget);
  SetLeftWeight(0.0f);
  // Restarts the clip on each entry, even when layer 0 is already in Idle.
  if (Animator()) Animator()->Play("Idle", 0, 0.0f);
}

void AnimationStateIdle::DeactivateState() {
  isActive = false;
}
