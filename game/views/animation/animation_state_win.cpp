/*
 * Plays a randomly numbered Win clip with both hands released and the ball hidden.
 */
#include "game/views/animation/animation_state_win.h"

#include <string>

#include "engine/anim/animator.h"
#include "engine/math/random.h"

void AnimationStateWin::ActivateState() {
  // A draw of 2 gives the state name Win_02.
  if (Animator()) Animator()->Play("Win_0" + std::to_string(engine::Random::Global().Range(1, 5)));
  SetBothWeightsZero();
  isActive = true;
  SetBallShown(false);
}

void AnimationStateWin::DeactivateState() {
  isActive = false;
}
