#pragma once
#include <vector>

#include "engine/core/component.h"
#include "game/views/animation/player_animation_state.h"

namespace engine {
class MeshRenderer;
}
class BaseAnimationState;

// The character's small animation state machine: exactly one state component on this
// object is current; a switch deactivates the old one and activates the new one.
class PlayerAnimationController : public engine::Component {
 public:
  engine::MeshRenderer* ballRenderer = nullptr;  // editor-set: the ball prop some states hide

  BaseAnimationState* CurrentState() const { return currentState_; }
  void SetAnimationState(PlayerAnimationState state);
  const std::vector<BaseAnimationState*>& animationStates() const { return _animationStates; }

  void OnEnable() override;
  void Start() override;
  const char* typeName() const override { return "PlayerAnimationController"; }

 private:
  BaseAnimationState* currentState_ = nullptr;
  std::vector<BaseAnimationState*> _animationStates;
};
