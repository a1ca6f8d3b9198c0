/*
 * Entering points both hands at their targets, the left at partial weight, and turns on the spline
 * override.
 */
#include "game/views/animation/animation_state_aim.h"

#include "engine/core/game_object.h"
#include "game/views/animation/ik_controller.h"

void AnimationStateAim::ActivateState() {
  isActive = true;
  RightIkTo(rightHandTarget);
  if (GetIkController()) GetIkController()->SetLeftHandTarget(leftHandTarget);
  SetLeftWeight(0.6f);
  if (splineOverride) {
    splineOverride->setEnabled(true);
    splineOverride->targetEuler = engine::Vec3(0, 50, 0);
  }
}

// Undoes only the override; hand targets and weights stay until another state sets its own.
void AnimationStateAim::DeactivateState() {
  isActive = false;
  if (splineOverride) {
    splineOverride->targetEuler = engine::Vec3(0.0f);
    splineOverride->setEnabled(false);
  }
}
