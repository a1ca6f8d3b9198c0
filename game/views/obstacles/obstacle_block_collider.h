#pragma once
#include "engine/core/component.h"

namespace engine {
class RigidBody;
}

// One block of an obstacle. Kinematic until a character runs into it; the hit slows the
// character, knocks the block loose and asks for a haptic pulse.
class ObstacleBlockCollider : public engine::Component {
 public:
  static constexpr float kSphereImpulse = 30.0f;
  static constexpr float kExplosionForce = 150.0f;
  static constexpr float kExplosionRadius = 1.0f;

  engine::RigidBody* rb = nullptr;
  float playerSpeedDecreaseOnhit = 3.0f;  // overwritten from ConfigData when enabled
  float enemySpeedDecreaseOnhit = 6.0f;
  float minSpeed = 6.0f;

  void OnEnable() override;
  void OnCollisionEnter(const engine::Collision& collision) override;

  const char* typeName() const override { return "ObstacleBlockCollider"; }
};
