/*
 * Starts the Fly clip unless it is already playing, with IK on the right hand alone.
 */
#include "game/views/animation/animation_state_fly.h"

void AnimationStateFly::ActivateState() {
  isActive = true;
  RightIkTo(rightHandTarget);
  SetLeftWeight(0.0f);
  PlayIfNotAlready("Fly");
}

void AnimationStateFly::DeactivateState() {
  isActive = false;
}
