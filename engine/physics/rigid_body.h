#pragma once
#include "engine/core/component.h"
#include "engine/math/math.h"

namespace engine {

namespace physics_detail {
struct BodyRecord;
class WorldState;
}  // namespace physics_detail

enum class ForceMode {
  Force,           // continuous, over the next step, divided by mass
  Acceleration,    // continuous, over the next step, mass ignored
  Impulse,         // instant velocity change, divided by mass
  VelocityChange,  // instant velocity change, mass ignored
};

// Bit flags; combine with |.
enum class RigidbodyConstraints : int {
  None = 0,
  FreezePositionX = 2,
  FreezePositionY = 4,
  FreezePositionZ = 8,
  FreezeRotationX = 16,
  FreezeRotationY = 32,
  FreezeRotationZ = 64,
  FreezePosition = 14,
  FreezeRotation = 112,
  FreezeAll = 126,
};
inline RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
  return static_cast<RigidbodyConstraints>(static_cast<int>(a) | static_cast<int>(b));
}
inline bool HasFlag(RigidbodyConstraints set, RigidbodyConstraints flag) {
  return (static_cast<int>(set) & static_cast<int>(flag)) == static_cast<int>(flag);
}

// A simulated body made of the non-trigger colliders on its own object (trigger and mesh
// colliders stay separate but still count as attached to it). Dynamic bodies write their pose
// back to the transform after every physics step; kinematic bodies follow the transform and
// push dynamic ones. Moving the transform of a dynamic body teleports it.
class RigidBody : public Component {
 public:
  RigidBody();
  ~RigidBody() override;
  const char* typeName() const override { return "RigidBody"; }

  float mass() const { return mass_; }
  void setMass(float mass);
  // Linear damping per second, as a fraction of the velocity.
  float drag() const { return drag_; }
  void setDrag(float drag);
  float angularDrag() const { return angularDrag_; }
  void setAngularDrag(float drag);
  bool useGravity() const { return useGravity_; }
  void setUseGravity(bool use);
  bool isKinematic() const { return isKinematic_; }
  // Takes effect at once, so forces added right after switching to dynamic apply.
  void setIsKinematic(bool kinematic);
  RigidbodyConstraints constraints() const { return constraints_; }
  void setConstraints(RigidbodyConstraints constraints);

  Vec3 velocity() const;
  void setVelocity(Vec3 velocity);
  Vec3 angularVelocity() const;  // radians per second
  void setAngularVelocity(Vec3 velocity);
  // The simulated pose (the transform's while not simulated).
  Vec3 position() const;
  Quat rotation() const;

  // Kinematic bodies ignore forces.
  void AddForce(Vec3 force, ForceMode mode = ForceMode::Force);
  void AddTorque(Vec3 torque, ForceMode mode = ForceMode::Force);
  // Pushes the body away from `position` (lowered by upwardsModifier for the direction), with
  // the strength falling linearly from `force` at the body's surface to 0 at `radius`
  // (radius 0: full strength at any distance). Bodies beyond the radius are not affected.
  void AddExplosionForce(float force, Vec3 position, float radius, float upwardsModifier = 0.0f,
                         ForceMode mode = ForceMode::Force);
  // Moves the body there at the next physics step (kinematic bodies carry others along).
  void MovePosition(Vec3 position);
  void MoveRotation(Quat rotation);

  void Sleep();
  void WakeUp();
  bool IsSleeping() const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class physics_detail::WorldState;
  physics_detail::BodyRecord* record_ = nullptr;
  float mass_ = 1.0f;
  float drag_ = 0.0f;
  float angularDrag_ = 0.05f;
  bool useGravity_ = true;
  bool isKinematic_ = false;
  RigidbodyConstraints constraints_ = RigidbodyConstraints::None;
  // Kept while the body is not simulated.
  Vec3 velocity_{0.0f};
  Vec3 angularVelocity_{0.0f};
};

}  // namespace engine
