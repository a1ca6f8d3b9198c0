/*
 * The stumble state, which needs no hand targets because entering it eases both IK weights toward
 * zero.
 */
#pragma once
#include "game/views/animation/base_animation_state.h"

class AnimationStateStumble : public BaseAnimationState {
 public:
  PlayerAnimationState Type() const override { return PlayerAnimationState::Stumble; }
  void ActivateState() override;
  void DeactivateState() override;
  const char* typeName() const override { return "AnimationStateStumble"; }
};
