#pragma once
#include <cstddef>
#include <memory>

#include "engine/math/math.h"

namespace engine {

namespace physics_detail {
class WorldState;
}

// The one simulation world of the running scene. It is created on first use and steps in the
// engine's fixed-step phase: pull moved colliders and kinematic bodies in, simulate, write
// dynamic bodies back to their transforms, deliver contacts. Runtime::Reset drops its hook;
// the next use hooks it again and restores the default settings.
//
// Contacts: a pair of colliders reports only while at least one side belongs to an object
// with a RigidBody (kinematic counts); two plain colliders never report against each other.
// A pair with a trigger reports OnTriggerEnter / OnTriggerExit, any other pair
// OnCollisionEnter / OnCollisionExit, to every component of both objects, once per change,
// after the step. A pair whose collider is disabled or destroyed ends without an exit call.
class PhysicsWorld {
 public:
  static PhysicsWorld& Get();
  // The same world without hooking it into the loop, for teardown paths.
  static PhysicsWorld& Instance();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  static constexpr Vec3 kDefaultGravity{0.0f, -9.81f, 0.0f};
  Vec3 gravity() const;
  void setGravity(Vec3 gravity);

  // One simulation step of dt seconds (the fixed-step hook passes Time::fixedDeltaTime()).
  void Step(float dt);
  void SyncTransforms();

  // Back to the default settings with an empty simulation; registered colliders and bodies
  // stay registered. For tests.
  void Reset();

  std::size_t colliderCount() const;
  std::size_t rigidbodyCount() const;
  // Objects Bullet currently simulates or tests for contacts: rigid bodies, their triggers
  // and the plain colliders near them.
  std::size_t simulatedObjectCount() const;

  physics_detail::WorldState& state() { return *state_; }

 private:
  PhysicsWorld();
  ~PhysicsWorld();
  void EnsureHooked();
  std::unique_ptr<physics_detail::WorldState> state_;
  bool hooked_ = false;
  int hookCount_ = 0;
};

}  // namespace engine
