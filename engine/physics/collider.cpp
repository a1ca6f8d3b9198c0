/*
 * Connects a collider component to the physics world and answers geometric questions about it.
 * Enabling registers it, disabling or destroying it unregisters it, and changed settings are
 * reported only while it holds a slot. The queries build the shape afresh from the transform, so
 * they do not depend on registration.
 */
#include "engine/physics/collider.h"

#include "engine/core/game_object.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/world_state.h"

namespace engine {

// The derived part is already gone here, so removal must not call the virtual FillShape or
// Primitive.
Collider::~Collider() {
  if (slot_ != physics_detail::kNoSlot) PhysicsWorld::Instance().state().RemoveCollider(*this);
}

void Collider::OnEnable() {
  PhysicsWorld::Get().state().AddCollider(*this);
}
void Collider::OnDisable() {
  PhysicsWorld::Instance().state().RemoveCollider(*this);
}

void Collider::setIsTrigger(bool trigger) {
  if (trigger == isTrigger_) return;
  isTrigger_ = trigger;
  ShapeChanged();
}

void Collider::ShapeChanged() {
  if (slot_ != physics_detail::kNoSlot) PhysicsWorld::Instance().state().ColliderChanged(*this);
}

physics_detail::WorldShape Collider::CurrentShape() const {
  physics_detail::WorldShape shape;
  FillShape(physics_detail::MakePose(transform()), shape);
  return shape;
}

// A mesh box is grown from every transformed vertex, so its cost rises with the mesh; without
// vertices it is a zero-size box at the object's position.
Bounds Collider::bounds() const {
  if (const auto* mesh = dynamic_cast<const MeshCollider*>(this)) {
    if (mesh->vertices().empty()) return Bounds(transform().position(), Vec3(0.0f));
    const Mat4& m = transform().localToWorldMatrix();
    physics_detail::Aabb box;
    for (Vec3 v : mesh->vertices()) box.Grow(Vec3(m * Vec4(v, 1.0f)));
    return Bounds::FromMinMax(box.min, box.max);
  }
  const physics_detail::Aabb box = physics_detail::ComputeBounds(CurrentShape());
  return Bounds::FromMinMax(box.min, box.max);
}

Vec3 Collider::ClosestPoint(Vec3 position) const {
  const physics_detail::WorldShape shape = CurrentShape();
  if (shape.kind == physics_detail::ShapeKind::Mesh) return bounds().ClosestPoint(position);
  return physics_detail::ClosestPoint(shape, position);
}

RigidBody* Collider::attachedRigidbody() const {
  RigidBody* rb = GetComponent<RigidBody>();
  return rb && rb->enabled() ? rb : nullptr;
}

}  // namespace engine
