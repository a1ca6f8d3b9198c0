/*
 * Entering switches the spline override off, puts both hands on their targets at full weight and
 * swaps the ball for `canon`; leaving reverses only the swap.
 */
#include "game/views/animation/animation_state_boost.h"

#include "engine/core/game_object.h"
#include "game/views/animation/ik_controller.h"

void AnimationStateBoost::ActivateState() {
  // Zeroed before it is disabled, so the override keeps no old angle while off.
  if (splineOverride) {
    splineOverride->targetEuler = engine::Vec3(0.0f);
    splineOverride->setEnabled(false);
  }
  isActive = true;
  RightIkTo(rightHandTarget);
  if (GetIkController()) GetIkController()->SetLeftHandTarget(leftHandTarget);
  SetLeftWeight(1.0f);
  if (canon) canon->SetActive(true);
  SetBallShown(false);
}

void AnimationStateBoost::DeactivateState() {
  isActive = false;
  if (canon) canon->SetActive(false);
  SetBallShown(true);
}
