/*
 * The aim state, in which hand IK follows two content-set targets and a bone override is on only
 * between entry and exit.
 */
#pragma once
#include "game/views/animation/base_animation_state.h"
#include "game/views/animation/overrided_bone.h"

class AnimationStateAim : public BaseAnimationState {
 public:
  engine::Transform* rightHandTarget = nullptr;  // editor-set
  engine::Transform* leftHandTarget = nullptr;
  // May be null: both transitions test it first.
  OverridedBone* splineOverride = nullptr;

  PlayerAnimationState Type() const override { return PlayerAnimationState::Aim; }
  void ActivateState() override;
  void DeactivateState() override;
  const char* typeName() const override { return "AnimationStateAim"; }
};
