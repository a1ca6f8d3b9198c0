/*
 * The lose state, which has no IK targets to set because both hands go back to the clip.
 */
#pragma once
#include "game/views/animation/base_animation_state.h"

class AnimationStateLose : public BaseAnimationState {
 public:
  PlayerAnimationState Type() const override { return PlayerAnimationState::Lose; }
  void ActivateState() override;
  void DeactivateState() override;
  const char* typeName() const override { return "AnimationStateLose"; }
};
