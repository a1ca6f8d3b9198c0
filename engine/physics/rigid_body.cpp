/*
 * Implements the rigid body component as a front for a Bullet body owned by the world state.
 * OnEnable adds the component to the world and OnDisable takes it out; in between, record_ links
 * the two. Setters store the value in the component, and most then pass it on to Bullet. Getters
 * of motion and pose prefer the Bullet body and fall back to the stored value or the transform
 * when there is none. Forces need a Bullet body that is not kinematic and otherwise do nothing.
 */
#include "engine/physics/rigid_body.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/physics/bullet_convert.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/world_state.h"

namespace engine {
namespace {

// Uses Instance rather than Get, so that a body removed during teardown does not hook the world
// into the loop again. Only OnEnable goes through Get.
physics_detail::WorldState& State() {
  return PhysicsWorld::Instance().state();
}
bool Finite(Vec3 v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace

RigidBody::RigidBody() = default;

RigidBody::~RigidBody() {
  // Covers a body destroyed while it still has a record, which would otherwise leave the world
  // pointing at a dead component.
  if (record_) State().RemoveBody(*this);
}

void RigidBody::OnEnable() {
  PhysicsWorld::Get().state().AddBody(*this);
}
void RigidBody::OnDisable() {
  State().RemoveBody(*this);
}

void RigidBody::setMass(float mass) {
  // Written as a negated comparison so that NaN is refused too; the second test catches infinity.
  if (!(mass > 0.0f) || !std::isfinite(mass)) {
    Log::Error("RigidBody on " + name() + ": mass must be a positive number; kept " +
               std::to_string(mass_));
    return;
  }
  mass_ = mass;
  State().ApplyBodySettings(*this);
}

void RigidBody::setDrag(float drag) {
  // Negative drag is clamped, so -2 becomes 0, while NaN or infinity keeps the old value.
  drag_ = std::isfinite(drag) ? std::max(0.0f, drag) : drag_;
}
void RigidBody::setAngularDrag(float drag) {
  angularDrag_ = std::isfinite(drag) ? std::max(0.0f, drag) : angularDrag_;
}

void RigidBody::setUseGravity(bool use) {
  useGravity_ = use;
  State().ApplyBodySettings(*this);
}

void RigidBody::setIsKinematic(bool kinematic) {
  if (kinematic == isKinematic_) return;
  isKinematic_ = kinematic;
  State().ApplyBodySettings(*this);
}

void RigidBody::setConstraints(RigidbodyConstraints constraints) {
  constraints_ = constraints;
  State().ApplyBodySettings(*this);
}

Vec3 RigidBody::velocity() const {
  const btRigidBody* b = State().BulletBody(*this);
  return b ? physics_detail::FromBt(b->getLinearVelocity()) : velocity_;
}

void RigidBody::setVelocity(Vec3 velocity) {
  if (!Finite(velocity)) return;
  velocity_ = velocity;
  if (btRigidBody* b = State().BulletBody(*this)) {
    // The factor is multiplied in per axis, so a locked axis stays still: (1, 2, 3) with factor
    // (1, 0, 1) gives (1, 0, 3). The member above keeps the full value.
    b->setLinearVelocity(physics_detail::ToBt(velocity) * b->getLinearFactor());
    // Bullet does not wake a sleeping body when its velocity is set. A zero velocity is no reason
    // to wake it.
    if (!isKinematic_ && velocity != Vec3(0.0f)) b->activate(true);
  }
}

Vec3 RigidBody::angularVelocity() const {
  const btRigidBody* b = State().BulletBody(*this);
  return b ? physics_detail::FromBt(b->getAngularVelocity()) : angularVelocity_;
}

void RigidBody::setAngularVelocity(Vec3 velocity) {
  if (!Finite(velocity)) return;
  angularVelocity_ = velocity;
  if (btRigidBody* b = State().BulletBody(*this)) {
    b->setAngularVelocity(physics_detail::ToBt(velocity) * b->getAngularFactor());
    if (!isKinematic_ && velocity != Vec3(0.0f)) b->activate(true);
  }
}

Vec3 RigidBody::position() const {
  const btRigidBody* b = State().BulletBody(*this);
  // The pose as Bullet has it, which can differ from the transform until the two are next synced.
  return b ? physics_detail::FromBt(b->getWorldTransform().getOrigin()) : transform().position();
}

Quat RigidBody::rotation() const {
  const btRigidBody* b = State().BulletBody(*this);
  return b ? physics_detail::FromBt(b->getWorldTransform().getRotation()) : transform().rotation();
}

void RigidBody::AddForce(Vec3 force, ForceMode mode) {
  btRigidBody* b = State().BulletBody(*this);
  if (!b || isKinematic_ || !Finite(force)) return;
  const btVector3 f = physics_detail::ToBt(force);
  // Bullet divides by the mass, so the modes that ignore mass multiply by it first: acceleration 3
  // at mass 4 applies force 12, and 12 / 4 is 3 again. Forces add up until the next step, while
  // impulses change the velocity at once.
  const float mass = std::max(mass_, 1e-7f);
  switch (mode) {
    case ForceMode::Force:
      b->applyCentralForce(f);
      break;
    case ForceMode::Acceleration:
      b->applyCentralForce(f * mass);
      break;
    case ForceMode::Impulse:
      b->applyCentralImpulse(f);
      break;
    case ForceMode::VelocityChange:
      b->applyCentralImpulse(f * mass);
      break;
  }
  b->activate(true);
}

void RigidBody::AddTorque(Vec3 torque, ForceMode mode) {
  btRigidBody* b = State().BulletBody(*this);
  if (!b || isKinematic_ || !Finite(torque)) return;
  const btVector3 t = physics_detail::ToBt(torque);
  switch (mode) {
    case ForceMode::Force:
      b->applyTorque(t);
      break;
    case ForceMode::Impulse:
      b->applyTorqueImpulse(t);
      break;
    // This mode and VelocityChange add to the angular velocity directly, which bypasses the
    // inertia that applyTorque takes into account. With a step of 0.02, an acceleration of 10 adds
    // 0.2 at once.
    case ForceMode::Acceleration:
      // An angular acceleration for one step of the fixed length.
      b->setAngularVelocity(b->getAngularVelocity() +
                            t * b->getAngularFactor() * Time::fixedDeltaTime());
      break;
    case ForceMode::VelocityChange:
      b->setAngularVelocity(b->getAngularVelocity() + t * b->getAngularFactor());
      break;
  }
  b->activate(true);
}

void RigidBody::AddExplosionForce(float force, Vec3 position, float radius, float upwardsModifier,
                                  ForceMode mode) {
  if (!record_ || isKinematic_ || !std::isfinite(force) || !Finite(position) ||
      !std::isfinite(radius) || !std::isfinite(upwardsModifier)) {
    return;
  }
  // Distance to the body's surface, so a blast touching it pushes with full strength.
  float distance = std::numeric_limits<float>::infinity();
  for (Collider* c : gameObject().GetComponents<Collider>()) {
    // Triggers and disabled colliders are not solid, so they do not bring the surface closer to
    // the blast.
    if (!c->enabled() || c->isTrigger()) continue;
    distance = std::min(distance, glm::length(c->ClosestPoint(position) - position));
  }
  // The parameter hides the method of the same name, hence the explicit this.
  const Vec3 centre = this->position();
  // Still infinite when no solid collider was found; the body's centre then stands in for its
  // surface.
  if (!std::isfinite(distance)) distance = glm::length(centre - position);
  if (radius > 0.0f && distance > radius) return;
  // Falls off linearly: radius 10 and distance 4 leave 0.6 of the force. A radius of 0 or less
  // means no limit and full strength.
  const float falloff = radius > 0.0f ? 1.0f - distance / radius : 1.0f;
  // Lowers the source for the direction only, not for the falloff. With the centre 3 to the side
  // at equal height, a modifier of 4 gives (3, 4, 0) / 5, or (0.6, 0.8, 0).
  const Vec3 from = position - Vec3(0.0f, upwardsModifier, 0.0f);
  Vec3 dir = centre - from;
  const float len = glm::length(dir);
  // A blast at the centre has no direction, so it pushes straight up instead of dividing by zero.
  dir = len > 1e-6f ? dir / len : Vec3(0.0f, 1.0f, 0.0f);
  AddForce(dir * (force * falloff), mode);
}

void RigidBody::MovePosition(Vec3 position) {
  if (!Finite(position)) return;
  if (!record_) {
    transform().setPosition(position);
    return;
  }
  // Leaves a request in the record and does not move the transform here. A second call before it
  // is used replaces the first.
  record_->hasMovePosition = true;
  record_->movePosition = position;
}

void RigidBody::MoveRotation(Quat rotation) {
  if (!record_) {
    transform().setRotation(rotation);
    return;
  }
  record_->hasMoveRotation = true;
  record_->moveRotation = glm::normalize(rotation);
}

void RigidBody::Sleep() {
  btRigidBody* b = State().BulletBody(*this);
  if (!b || isKinematic_) return;
  // The velocities are cleared first, so the body does not resume its old motion when it wakes.
  b->setLinearVelocity(btVector3(0, 0, 0));
  b->setAngularVelocity(btVector3(0, 0, 0));
  b->setActivationState(ISLAND_SLEEPING);
}

void RigidBody::WakeUp() {
  if (btRigidBody* b = State().BulletBody(*this); b && !isKinematic_) b->activate(true);
}

bool RigidBody::IsSleeping() const {
  const btRigidBody* b = State().BulletBody(*this);
  // False for a kinematic body and for one without a Bullet body, so false does not mean that the
  // body is moving.
  return b && !isKinematic_ && b->getActivationState() == ISLAND_SLEEPING;
}

}  // namespace engine
