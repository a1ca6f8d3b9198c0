/*
 * Recycles a single ball instead of spawning new ones. Each Update does nothing until the ball is
 * at or below height 0, then makes the ripple and splash at that spot before moving the ball back
 * up.
 */
#include "game/debug/balldrop/ball_drop.h"

#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/math/random.h"
#include "engine/physics/rigid_body.h"
#include "engine/resources/resources.h"
#include "game/imageeffects/dynamic_water.h"

void BallDrop::Update() {
  engine::Transform& t = transform();
  // A copy, so the wave and the splash keep the point of impact.
  const engine::Vec3 here = t.position();
  if (here.y > 0.0f) return;
  if (dynamicWater) dynamicWater->AddWave(engine::Vec2(here.x, here.z), kStrength, kOffset);
  if (!particlePF.empty()) {
    // Placed before it wakes, so its particles start at the splash.
    if (auto tpl = engine::Resources::LoadTemplate(particlePF)) {
      if (engine::GameObject* splash = engine::Resources::CloneTemplateInactive(*tpl)) {
        splash->transform().SetPositionAndRotation(here, engine::Identity());
        splash->SetActive(true);
      }
    }
  }
  engine::Random& random = engine::Random::Global();
  engine::RigidBody* body = GetComponent<engine::RigidBody>();
  // Without this the ball would start its next drop with the speed it had gathered in the last
  // one.
  if (body) body->setVelocity(engine::Vec3(0.0f));
  // Drawn in this order: x, y, z, then the three angles.
  const int x = random.Range(0, 40);
  const int y = random.Range(45, 60);
  const int z = random.Range(-30, 50);
  t.setPosition(engine::Vec3(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)));
  // Separate statements fix the order of the draws; written as constructor arguments, the calls
  // could be evaluated in any order.
  const int ax = random.Range(0, 360);
  const int ay = random.Range(0, 360);
  const int az = random.Range(0, 360);
  t.setEulerAngles(
      engine::Vec3(static_cast<float>(ax), static_cast<float>(ay), static_cast<float>(az)));
}

void RegisterBallDropComponents() {
  engine::ComponentRegistry::Get()
      .Register<BallDrop>("BallDrop")
      .Ref("dynamicWater", &BallDrop::dynamicWater)
      .Field("particlePF", &BallDrop::particlePF);
}
