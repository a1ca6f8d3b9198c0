/*
 * The throw state, which ends itself: its update watches the right hand and moves on to Run.
 */
#pragma once
#include "game/views/animation/base_animation_state.h"

class AnimationStateThrow : public BaseAnimationState {
 public:
  // Reaching this point is what ends the throw.
  engine::Transform* rightHandTarget = nullptr;  // editor-set

  PlayerAnimationState Type() const override { return PlayerAnimationState::Throw; }
  void ActivateState() override;
  void DeactivateState() override;
  void Update() override;
  const char* typeName() const override { return "AnimationStateThrow"; }
};
