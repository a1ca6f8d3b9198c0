/*
 * Starts the Run clip unless it is already playing, with IK on the right hand alone.
 */
#include "game/views/animation/animation_state_run.h"

void AnimationStateRun::ActivateState() {
  isActive = true;
  RightIkTo(rightHandTarget);
  SetLeftWeight(0.0f);
  PlayIfNotAlready("Run");
}

void AnimationStateRun::DeactivateState() {
  isActive = false;
}
