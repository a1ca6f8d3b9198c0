/*
 * Keeps IK on the right hand alone and starts the FastRun clip unless it is already playing.
 */
#include "game/views/animation/animation_state_fast_run.h"

void AnimationStateFastRun::ActivateState() {
  isActive = true;
  RightIkTo(rightHandTarget);
  SetLeftWeight(0.0f);
  PlayIfNotAlready("FastRun");
}

void AnimationStateFastRun::DeactivateState() {
  isActive = false;
}
