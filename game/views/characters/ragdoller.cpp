/*
 * Initialize collects the rigid bodies under root, records their local poses and hands control to
 * the animator; SetRagdoll then switches between the two modes. Initialize must come first, as
 * SetRagdoll works only on the bodies it collected.
 */
#include "game/views/characters/ragdoller.h"

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/rigid_body.h"

void Ragdoller::Initialize() {
  if (animator) animator->setEnabled(true);
  rigidbodies.clear();
  if (root) rigidbodies = root->gameObject().GetComponentsInChildren<engine::RigidBody>(false);
  // Both arrays share the index of rigidbodies, so the three must stay the same length and order.
  rigidPositions.assign(rigidbodies.size(), engine::Vec3(0.0f));
  rigidAngles.assign(rigidbodies.size(), engine::Vec3(0.0f));
  for (std::size_t i = 0; i < rigidbodies.size(); ++i) {
    engine::RigidBody* body = rigidbodies[i];
    const engine::Transform& t = body->transform();
    rigidPositions[i] = t.localPosition();
    rigidAngles[i] = t.localEulerAngles();
    body->setIsKinematic(true);
  }
  isRagdolled = false;
}

void Ragdoller::SetRagdoll(bool isRagdoll) {
  isRagdolled = isRagdoll;
  if (isRagdoll) {
    for (engine::RigidBody* body : rigidbodies) body->setIsKinematic(false);
    // A running animator would keep posing the bones that physics now moves.
    if (animator) animator->setEnabled(false);
    return;
  }
  for (std::size_t i = 0; i < rigidbodies.size(); ++i) {
    engine::RigidBody* body = rigidbodies[i];
    // Made kinematic before the pose is restored, so the simulation no longer drives the body.
    body->setIsKinematic(true);
    engine::Transform& t = body->transform();
    t.setLocalPosition(rigidPositions[i]);
    t.setLocalEulerAngles(rigidAngles[i]);
  }
  if (animator) animator->setEnabled(true);
}
