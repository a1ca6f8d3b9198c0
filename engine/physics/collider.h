#pragma once
#include <cstdint>

#include "engine/core/component.h"
#include "engine/physics/bounds.h"

namespace engine {

class PhysicsWorld;
class RigidBody;
namespace physics_detail {
struct ColliderPose;
struct PrimitiveShape;
struct WorldShape;
class WorldState;
}  // namespace physics_detail

// Base of the collider components. A collider takes part in queries and contacts while it is
// enabled on an active object; its layer is its object's layer and its shape follows the
// object's world position, rotation and lossy scale. Shape values are set through the setters
// (main thread), which tell the physics world about the change.
class Collider : public Component {
 public:
  ~Collider() override;

  bool isTrigger() const { return isTrigger_; }
  void setIsTrigger(bool trigger);

  // World bounds for the object's current pose.
  Bounds bounds() const;
  // Nearest point of the collider to a world position (the position itself when inside).
  Vec3 ClosestPoint(Vec3 position) const;
  // The enabled rigid body on the same object, if any.
  RigidBody* attachedRigidbody() const;

  void OnEnable() override;
  void OnDisable() override;

 protected:
  void ShapeChanged();

 private:
  friend class physics_detail::WorldState;
  virtual void FillShape(const physics_detail::ColliderPose& pose,
                         physics_detail::WorldShape& out) const = 0;
  // The settings of a sphere, capsule or box; false for other shapes.
  virtual bool Primitive(physics_detail::PrimitiveShape& /*out*/) const { return false; }
  physics_detail::WorldShape CurrentShape() const;

  bool isTrigger_ = false;
  std::uint32_t slot_ = 0xFFFFFFFFu;  // index in the physics world while registered
};

class BoxCollider : public Collider {
 public:
  const char* typeName() const override { return "BoxCollider"; }
  Vec3 center() const { return center_; }
  void setCenter(Vec3 center);
  Vec3 size() const { return size_; }
  void setSize(Vec3 size);

 private:
  void FillShape(const physics_detail::ColliderPose& pose,
                 physics_detail::WorldShape& out) const override;
  bool Primitive(physics_detail::PrimitiveShape& out) const override;
  Vec3 center_{0.0f};
  Vec3 size_{1.0f};
};

class SphereCollider : public Collider {
 public:
  const char* typeName() const override { return "SphereCollider"; }
  Vec3 center() const { return center_; }
  void setCenter(Vec3 center);
  float radius() const { return radius_; }
  void setRadius(float radius);

 private:
  void FillShape(const physics_detail::ColliderPose& pose,
                 physics_detail::WorldShape& out) const override;
  bool Primitive(physics_detail::PrimitiveShape& out) const override;
  Vec3 center_{0.0f};
  float radius_ = 0.5f;
};

// A capsule along a local axis: direction 0 = x, 1 = y, 2 = z. `height` is the full length
// including both caps; it never gets shorter than the diameter.
class CapsuleCollider : public Collider {
 public:
  const char* typeName() const override { return "CapsuleCollider"; }
  Vec3 center() const { return center_; }
  void setCenter(Vec3 center);
  float radius() const { return radius_; }
  void setRadius(float radius);
  float height() const { return height_; }
  void setHeight(float height);
  int direction() const { return direction_; }
  // Values outside 0..2 are logged and ignored.
  void setDirection(int direction);

 private:
  void FillShape(const physics_detail::ColliderPose& pose,
                 physics_detail::WorldShape& out) const override;
  bool Primitive(physics_detail::PrimitiveShape& out) const override;
  Vec3 center_{0.0f};
  float radius_ = 0.5f;
  float height_ = 2.0f;
  int direction_ = 1;
};

}  // namespace engine
