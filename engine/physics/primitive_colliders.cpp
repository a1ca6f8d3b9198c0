#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/world_state.h"

namespace engine {
namespace {

bool Finite(Vec3 v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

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
  if (!Accept(Finite(size), *this, "size")) return;
  size_ = size;
  ShapeChanged();
}

void BoxCollider::FillShape(const physics_detail::ColliderPose& pose,
                            physics_detail::WorldShape& out) const {
  out.kind = physics_detail::ShapeKind::Box;
  out.center = pose.Point(center_);
  out.rotation = pose.rotation;
  out.axes = pose.axes;
  out.halfExtents = glm::abs(size_ * pose.scale) * 0.5f;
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

void SphereCollider::FillShape(const physics_detail::ColliderPose& pose,
                               physics_detail::WorldShape& out) const {
  out.kind = physics_detail::ShapeKind::Sphere;
  out.center = pose.Point(center_);
  out.rotation = pose.rotation;
  out.axes = pose.axes;
  out.radius = std::fabs(radius_) * std::max({pose.scale.x, pose.scale.y, pose.scale.z});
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
  if (direction < 0 || direction > 2) {
    Log::Error("CapsuleCollider on " + name() + ": direction " + std::to_string(direction) +
               " is not 0 (x), 1 (y) or 2 (z); kept " + std::to_string(direction_));
    return;
  }
  direction_ = direction;
  ShapeChanged();
}

void CapsuleCollider::FillShape(const physics_detail::ColliderPose& pose,
                                physics_detail::WorldShape& out) const {
  const int a = direction_;
  const int b = (a + 1) % 3;
  const int c = (a + 2) % 3;
  out.kind = physics_detail::ShapeKind::Capsule;
  out.axis = static_cast<std::uint8_t>(a);
  out.center = pose.Point(center_);
  out.rotation = pose.rotation;
  out.axes = pose.axes;
  out.radius = std::fabs(radius_) * std::max(pose.scale[b], pose.scale[c]);
  const float half = std::max(std::fabs(height_) * pose.scale[a] * 0.5f, out.radius);
  const Vec3 along = pose.axes[a] * (half - out.radius);
  out.p0 = out.center - along;
  out.p1 = out.center + along;
}

}  // namespace engine
