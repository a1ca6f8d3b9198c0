/*
 * Collects the state components of its object on enable, then switches between them by type.
 * OnEnable has to fill the list before Start asks for Idle, because the search covers only that
 * list.
 */
#include "game/views/animation/player_animation_controller.h"

#include "engine/core/log.h"
#include "game/views/animation/base_animation_state.h"

void PlayerAnimationController::OnEnable() {
  _animationStates = gameObject().GetComponents<BaseAnimationState>();
}

void PlayerAnimationController::Start() {
  SetAnimationState(PlayerAnimationState::Idle);
}

void PlayerAnimationController::SetAnimationState(PlayerAnimationState state) {
  BaseAnimationState* found = nullptr;
  int matches = 0;
  for (BaseAnimationState* s : _animationStates) {
    if (s->Type() == state) {
      found = s;
      ++matches;
    }
  }
  if (matches != 1) {
    // Two states of one type are a content fault: neither is picked.
    if (matches == 0) {
      engine::Log::Error("State " + ToString(state) + " doesn't exists");
    } else {
      engine::Log::Error("State " + ToString(state) + " is on '" + gameObject().name() + "' " +
                         std::to_string(matches) + " times");
    }
    // The current state stays active after a failed request.
    return;
  }
  // Asking for the state that is already current deactivates it and activates it again.
  if (currentState_) currentState_->DeactivateState();
  currentState_ = found;
  currentState_->ActivateState();
}
