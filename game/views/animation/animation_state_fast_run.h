/*
 * The fast-run state, whose clip moves the left hand while IK holds the right one on a target set
 * in content.
 */
#pragma once
#include "game/views/animation/base_animation_state.h"

class AnimationStateFastRun : public BaseAnimationState {
 public:
  engine::Transform* rightHandTarget = nullptr;  // editor-set

  PlayerAnimationState Type() const override { return PlayerAnimationState::FastRun; }
  void ActivateState() override;
  void DeactivateState() override;
  const char* typeName() const override { return "AnimationStateFastRun"; }
};
