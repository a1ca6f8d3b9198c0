/*
 * Plays a randomly numbered Lose clip with both hands released and the ball hidden.
 */
#include "game/views/animation/animation_state_lose.h"

#include <string>

#include "engine/anim/animator.h"
#include "engine/math/random.h"

void AnimationStateLose::ActivateState() {
  isActive = true;
  // A draw of 3 gives the state name Lose_03.
  if (Animator())
    Animator()->Play("Lose_0" + std::to_string(engine::Random::Global().Range(1, 5)), 0, 0.0f);
  SetBothWeightsZero();
  SetBallShown(false);
}

// The ball stays hidden; entering Idle shows it again.
void AnimationStateLose::DeactivateState() {
  isActive = false;
}
