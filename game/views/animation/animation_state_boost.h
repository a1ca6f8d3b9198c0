/*
 * The boost state, which holds both hands on content-set targets and trades the ball for another
 * object while it lasts.
 */
#pragma once
#include "game/views/animation/base_animation_state.h"
#include "game/views/animation/overrided_bone.h"

class PlayerViewController;

class AnimationStateBoost : public BaseAnimationState {
 public:
  float targetX = 0.0f;  // editor-set
  // Shown on entry and hidden on exit; null skips both steps.
  engine::GameObject* canon = nullptr;
  // This state resets and disables it but does not turn it on.
  OverridedBone* splineOverride = nullptr;
  engine::Transform* rightHandTarget = nullptr;
  engine::Transform* leftHandTarget = nullptr;
  PlayerViewController* playerView = nullptr;

  PlayerAnimationState Type() const override { return PlayerAnimationState::Boost; }
  void ActivateState() override;
  void DeactivateState() override;
  const char* typeName() const override { return "AnimationStateBoost"; }
};
