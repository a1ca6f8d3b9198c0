/*
 * Plays the Stumble clip with both hands released and the ball hidden; leaving clears only the
 * active flag.
 */
#include "game/views/animation/animation_state_stumble.h"

#include "engine/anim/animator.h"

void AnimationStateStumble::ActivateState() {
  if (Animator()) Animator()->Play("Stumble");
  SetBothWeightsZero();
  isActive = true;
  SetBallShown(false);
}

void AnimationStateStumble::DeactivateState() {
  isActive = false;
}
