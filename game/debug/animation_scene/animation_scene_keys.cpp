/*
 * Turns key presses into calls on the runner, the animation machine, the effects and the field.
 * References may be null: B and N need the effects controller, but only skip the animation change
 * when the machine is not set.
 */
#include "game/debug/animation_scene/animation_scene_keys.h"

#include <string>

#include "engine/input/input.h"
#include "game/debug/behaviours/auto_runner.h"
#include "game/views/animation/player_animation_controller.h"
#include "game/views/effects/attraction_field.h"
#include "game/views/effects/player_fx_controller.h"

void AnimationSceneKeys::Start() {
  if (fx) fx->Init();
}

void AnimationSceneKeys::Update() {
  using engine::Input;
  if (runner && Input::GetKeyDown("r")) runner->SetRun(!runner->Run());
  if (machine) {
    // State i answers to key (i + 1) % 10, so i = 0 is key 1 and i = 9 is key 0.
    for (int i = 0; i < kPlayerAnimationStateCount; ++i) {
      // Keys 1..9 then 0.
      if (Input::GetKeyDown(std::to_string((i + 1) % 10)))
        machine->SetAnimationState(static_cast<PlayerAnimationState>(i));
    }
  }
  if (fx && Input::GetKeyDown("b")) {
    if (machine) machine->SetAnimationState(PlayerAnimationState::Boost);
    fx->OnBoostStarted();
  }
  if (fx && Input::GetKeyDown("n")) {
    fx->OnBoostDone();
    if (machine) {
      // Without a runner the boost ends in Idle, as it does when the runner stands still.
      machine->SetAnimationState(runner && runner->Run() ? PlayerAnimationState::Run
                                                         : PlayerAnimationState::Idle);
    }
  }
  if (fx && Input::GetKeyDown("f")) fx->OnBallThrowDuringFeverMode();
  if (field && Input::GetKeyDown("g")) field->ActivateField(true);
}
