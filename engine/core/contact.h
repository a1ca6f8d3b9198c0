#pragma once
#include <vector>

#include "engine/math/math.h"

namespace engine {

class Collider;
class GameObject;
class RigidBody;

struct ContactPoint {
  Vec3 point{0.0f};
  Vec3 normal{0.0f};
  float separation = 0.0f;
};

// A collision as seen by one of the two objects: `collider` and `gameObject` are the other.
struct Collision {
  Collider* collider = nullptr;
  GameObject* gameObject = nullptr;
  RigidBody* rigidbody = nullptr;
  std::vector<ContactPoint> contacts;
  Vec3 impulse{0.0f};
  Vec3 relativeVelocity{0.0f};
};

}  // namespace engine
