#pragma once
#include <vector>

#include "engine/core/component.h"
#include "engine/math/math.h"

namespace engine {
class Animator;
class RigidBody;
class Transform;
}  // namespace engine

// Switches a body between its animation and physics. Initialize captures the pose of every
// rigid body under `root`; leaving the ragdoll puts each body back to its captured pose.
class Ragdoller : public engine::Component {
 public:
  engine::Animator* animator = nullptr;  // editor-set
  engine::Transform* root = nullptr;     // editor-set
  std::vector<engine::RigidBody*> rigidbodies;
  std::vector<engine::Vec3> rigidPositions;  // local, one per body
  std::vector<engine::Vec3> rigidAngles;     // local Euler degrees, one per body
  bool isRagdolled = false;

  bool IsRagdolled() const { return isRagdolled; }

  void Initialize();
  void SetRagdoll(bool isRagdoll);

  const char* typeName() const override { return "Ragdoller"; }
};
