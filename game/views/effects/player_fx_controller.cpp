/*
 * Switches the boost's wind and dust emission and scales the dust, half size at rest and full size
 * during a boost. Init takes the emission modules once, and the boost calls and Reset then work on
 * those kept modules instead of asking the particle systems again.
 */
#include "game/views/effects/player_fx_controller.h"

#include "engine/anim/animator.h"
#include "engine/core/transform.h"
#include "game/views/animation/player_animation_controller.h"

void PlayerFxController::Init() {
  _windFxEmission = windFx ? windFx->emission() : engine::ParticleSystem::EmissionModule{};
  // Cleared first, so a second Init does not double the entries.
  _dustEmmitters.clear();
  // A null entry gets a default module, which keeps this list in step with dustFx.
  for (engine::ParticleSystem* p : dustFx)
    _dustEmmitters.push_back(p ? p->emission() : engine::ParticleSystem::EmissionModule{});
  SetEmitterScale(engine::Vec3(0.5f));
}

void PlayerFxController::SetEmitterScale(engine::Vec3 value) {
  for (engine::ParticleSystem* p : dustFx) {
    if (p) p->transform().setLocalScale(value);
  }
}

void PlayerFxController::SetEmitters(bool value) {
  for (const auto& e : _dustEmmitters) e.setEnabled(value);
}

void PlayerFxController::OnBoostStarted() {
  _windFxEmission.setEnabled(true);
  SetEmitters(true);
  SetEmitterScale(engine::Vec3(1.0f));
}

void PlayerFxController::OnBoostDone() {
  _windFxEmission.setEnabled(false);
  SetEmitters(false);
  SetEmitterScale(engine::Vec3(0.5f));
}

void PlayerFxController::Reset() {
  if (animatorController) animatorController->SetAnimationState(PlayerAnimationState::Idle);
  _windFxEmission.setEnabled(false);
}

void PlayerFxController::OnBallThrowDuringFeverMode() {
  if (onShootFx) onShootFx->Play(true);
  if (canonAnimator) canonAnimator->Play("Shoot", 0, 0.0f);
}
