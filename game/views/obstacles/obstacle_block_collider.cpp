/*
 * Turns a character's hit on a block into lost speed and a loosened block. OnEnable holds the
 * block still and takes the speed values from the game's configuration. OnCollisionEnter frees the
 * bodies, reads the parent's obstacle type to choose the penalty and the push, then asks for the
 * haptic pulse.
 */
#include "game/views/obstacles/obstacle_block_collider.h"

#include <algorithm>

#include "engine/core/contact.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/rigid_body.h"
#include "game/services/core/service_locator.h"
#include "game/services/util/haptic_service.h"
#include "game/session/data/game_data.h"
#include "game/session/main.h"
#include "game/views/characters/character_view_controller.h"
#include "game/views/obstacles/obstacle_view_controller.h"

void ObstacleBlockCollider::OnEnable() {
  rb = GetComponent<engine::RigidBody>();
  if (rb) rb->setIsKinematic(true);
  Main* main = Main::Instance();
  const ConfigData* config = main ? main->GetGameData().configData() : nullptr;
  if (!config) return;  // outside a game (tools, tests): the field values stay
  playerSpeedDecreaseOnhit = config->playerSpeedDecreaseOnHit;
  enemySpeedDecreaseOnhit = config->enemySpeedDecreaseOnHit;
  minSpeed = config->minRunningSpeed;
}

void ObstacleBlockCollider::OnCollisionEnter(const engine::Collision& collision) {
  if (!collision.gameObject) return;
  auto* character = collision.gameObject->GetComponentInParent<CharacterViewController>();
  if (!character) return;  // clones, the ground, other blocks

  // The bodies must stop being kinematic before the pushes below, because physics does not move a
  // kinematic body by forces.
  if (auto* nearest = GetComponentInParent<engine::RigidBody>()) nearest->setIsKinematic(false);
  if (rb) rb->setIsKinematic(false);

  const float d = character->gameElementType == GameElementType::PLAYER ? playerSpeedDecreaseOnhit
                                                                        : enemySpeedDecreaseOnhit;
  engine::Transform* parent = transform().parent();
  // Only the direct parent is asked; with no obstacle there, the block takes the ordinary branch.
  auto* obstacle = parent ? parent->gameObject().GetComponent<ObstacleViewController>() : nullptr;
  engine::Vec3& velocity = character->agent().velocity;
  if (obstacle && obstacle->obstacleData.obstacleType == ObstacleType::Sphere2) {
    // A sphere costs three times the usual. With the default values a player at 12 would drop to
    // 3, so minSpeed holds it at 6; an ordinary block leaves 9.
    velocity.z = std::max(minSpeed, velocity.z - 3.0f * d);
    const float length = glm::length(collision.impulse);
    // Dividing by the length makes the push kSphereImpulse however hard the hit was; a zero
    // impulse has no direction to push in.
    if (rb && length > 0.0f) {
      rb->AddForce(collision.impulse / length * kSphereImpulse, engine::ForceMode::Impulse);
    }
  } else {
    velocity.z = std::max(minSpeed, velocity.z - d);
    if (rb && !collision.contacts.empty()) {
      rb->AddExplosionForce(kExplosionForce, collision.contacts.front().point, kExplosionRadius,
                            0.0f, engine::ForceMode::Force);
    }
  }
  if (ServiceLocator::HasService<HapticService>()) {
    ServiceLocator::GetService<HapticService>().DoHaptic(HapticKind::MediumImpact);
  }
}
