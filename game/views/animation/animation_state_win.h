/*
 * The win state, which has no IK targets to set because both hands go back to the clip.
 */
#pragma once
#include "game/views/animation/base_animation_state.h"

class AnimationStateWin : public BaseAnimationState {
 public:
  PlayerAnimationState Type() const override { return PlayerAnimationState::Win; }
  void ActivateState() override;
  void DeactivateState() override;
  const char* typeName() const override { return "AnimationStateWin"; }
};
