/*
 * Holds the setters of the box, sphere and capsule colliders and turns their local settings into
 * world shapes. A setter refuses a bad value before storing it, and calls ShapeChanged after
 * storing a good one. FillShape copies the settings into a PrimitiveShape through Primitive and
 * hands that to FillPrimitive, which applies the pose. The scaling rules therefore stand in one
 * place, whether or not the caller has the collider at hand.
 */
#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/primitive_shape.h"
#include "engine/physics/world_state.h"

namespace engine {
namespace {

bool Finite(Vec3 v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Passes ok through and logs only when it is false, so a setter can test and report in one line.
bool Accept(bool ok, const Collider& c, const char* field) {
  if (!ok)
    Log::Error(std::string(c.typeName()) + " on " + c.name() + ": " + field +
               " must be finite; kept the old value");
  return ok;
}

}  // namespace

void BoxCollider::setCenter(Vec3 center) {
  if (!Accept(Finite(center), *this, "center")) return;
  center_ = center;
  ShapeChanged();
}

void BoxCollider::setSize(Vec3 size) {
  // Only finiteness is checked. A negative size is stored as given, and FillPrimitive drops the
  // sign.
  if (!Accept(Finite(size), *this, "size")) return;
  size_ = size;
  ShapeChanged();
}

// Writes just the fields a box uses; the others keep what the caller had in them.
bool BoxCollider::Primitive(physics_detail::PrimitiveShape& out) const {
  out.kind = physics_detail::ShapeKind::Box;
  out.center = center_;
  out.size = size_;
  return true;
}

void BoxCollider::FillShape(const physics_detail::ColliderPose& pose,
                            physics_detail::WorldShape& out) const {
  physics_detail::PrimitiveShape primitive;
  Primitive(primitive);
  physics_detail::FillPrimitive(primitive, pose, out);
}

void SphereCollider::setCenter(Vec3 center) {
  if (!Accept(Finite(center), *this, "center")) return;
  center_ = center;
  ShapeChanged();
}

void SphereCollider::setRadius(float radius) {
  if (!Accept(std::isfinite(radius), *this, "radius")) return;
  radius_ = radius;
  ShapeChanged();
}

bool SphereCollider::Primitive(physics_detail::PrimitiveShape& out) const {
  out.kind = physics_detail::ShapeKind::Sphere;
  out.center = center_;
  out.radius = radius_;
  return true;
}

void SphereCollider::FillShape(const physics_detail::ColliderPose& pose,
                               physics_detail::WorldShape& out) const {
  physics_detail::PrimitiveShape primitive;
  Primitive(primitive);
  physics_detail::FillPrimitive(primitive, pose, out);
}

void CapsuleCollider::setCenter(Vec3 center) {
  if (!Accept(Finite(center), *this, "center")) return;
  center_ = center;
  ShapeChanged();
}

void CapsuleCollider::setRadius(float radius) {
  if (!Accept(std::isfinite(radius), *this, "radius")) return;
  radius_ = radius;
  ShapeChanged();
}

void CapsuleCollider::setHeight(float height) {
  if (!Accept(std::isfinite(height), *this, "height")) return;
  height_ = height;
  ShapeChanged();
}

void CapsuleCollider::setDirection(int direction) {
  // The direction later indexes the pose's axes and scale, so a value outside 0 to 2 must not be
  // stored.
  if (direction < 0 || direction > 2) {
    Log::Error("CapsuleCollider on " + name() + ": direction " + std::to_string(direction) +
               " is not 0 (x), 1 (y) or 2 (z); kept " + std::to_string(direction_));
    return;
  }
  direction_ = direction;
  ShapeChanged();
}

bool CapsuleCollider::Primitive(physics_detail::PrimitiveShape& out) const {
  out.kind = physics_detail::ShapeKind::Capsule;
  out.direction = direction_;
  out.center = center_;
  out.radius = radius_;
  out.height = height_;
  return true;
}

void CapsuleCollider::FillShape(const physics_detail::ColliderPose& pose,
                                physics_detail::WorldShape& out) const {
  physics_detail::PrimitiveShape primitive;
  Primitive(primitive);
  physics_detail::FillPrimitive(primitive, pose, out);
}

namespace physics_detail {

void FillPrimitive(const PrimitiveShape& p, const ColliderPose& pose, WorldShape& out) {
  out.kind = p.kind;
  out.center = pose.Point(p.center);
  out.rotation = pose.rotation;
  out.axes = pose.axes;
  switch (p.kind) {
    case ShapeKind::Box:
      // Size (2, -4, 6) at scale (1, 1, 0.5) gives (2, -4, 3), then half extents (1, 2, 1.5).
      out.halfExtents = glm::abs(p.size * pose.scale) * 0.5f;
      return;
    case ShapeKind::Sphere:
      // A sphere stays a sphere under uneven scale by taking the largest one: radius 0.5 at scale
      // (1, 3, 2) becomes 1.5.
      out.radius = std::fabs(p.radius) * std::max({pose.scale.x, pose.scale.y, pose.scale.z});
      return;
    case ShapeKind::Capsule: {
      const int a = p.direction;
      // The two axes across the capsule, wrapping round: for a = 1 they are 2 and 0. They scale
      // the radius, while a scales the height.
      const int b = (a + 1) % 3;
      const int c = (a + 2) % 3;
      out.axis = static_cast<std::uint8_t>(a);
      out.radius = std::fabs(p.radius) * std::max(pose.scale[b], pose.scale[c]);
      // Half the height, caps included, but at least the radius. At scale 1, height 2 and radius
      // 0.5 give 1, so the end points lie 0.5 either side of the centre. Height 0.6 gives 0.5,
      // both points fall on the centre and the capsule is a sphere.
      const float half = std::max(std::fabs(p.height) * pose.scale[a] * 0.5f, out.radius);
      const Vec3 along = pose.axes[a] * (half - out.radius);
      out.p0 = out.center - along;
      out.p1 = out.center + along;
      return;
    }
    // These kinds have no primitive settings, so only the kind, centre, rotation and axes set
    // above are filled in.
    case ShapeKind::Mesh:
    case ShapeKind::Convex:
      return;
  }
}

}  // namespace physics_detail

}  // namespace engine
