#pragma once
#include <vector>

#include "engine/core/component.h"
#include "engine/math/math.h"
#include "engine/render/particle_system.h"

namespace engine {
class Animator;
}
class PlayerAnimationController;

// The character's effects: the boost's wind trail and dust, the shot with its cannon
// animation, and the return of the animation state machine to Idle on reset. Init must run
// before the others: they use the emission switches it takes.
class PlayerFxController : public engine::Component {
 public:
  PlayerAnimationController* animatorController = nullptr;  // editor-set
  engine::ParticleSystem* windFx = nullptr;                 // editor-set
  engine::Animator* canonAnimator = nullptr;                // editor-set
  engine::ParticleSystem* onShootFx = nullptr;              // editor-set
  engine::ParticleSystem::EmissionModule _windFxEmission;
  std::vector<engine::ParticleSystem*> dustFx;  // editor-set
  std::vector<engine::ParticleSystem::EmissionModule> _dustEmmitters;

  void Init();
  void SetEmitterScale(engine::Vec3 value);
  void SetEmitters(bool value);
  void OnBoostStarted();
  void OnBoostDone();
  void Reset();
  void OnBallThrowDuringFeverMode();

  const char* typeName() const override { return "PlayerFxController"; }
};
