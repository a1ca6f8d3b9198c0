#pragma once
// The settings of a sphere, capsule or box collider, copied beside its slot so that a moved
// crowd's shapes are refreshed from the transforms alone, without reading each collider.
#include "engine/math/math.h"
#include "engine/physics/shape_geometry.h"

namespace engine::physics_detail {

struct ColliderPose;

struct PrimitiveShape {
  ShapeKind kind = ShapeKind::Sphere;
  int direction = 1;  // capsule axis: 0 = x, 1 = y, 2 = z
  Vec3 center{0.0f};
  Vec3 size{1.0f};  // box
  float radius = 0.5f;
  float height = 2.0f;  // capsule, caps included
};

// The world shape of the primitive at the pose (the colliders' own FillShape).
void FillPrimitive(const PrimitiveShape& primitive, const ColliderPose& pose, WorldShape& out);

}  // namespace engine::physics_detail
