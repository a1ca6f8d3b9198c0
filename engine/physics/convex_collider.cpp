/*
 * Holds the points of a convex solid, replacing them only as a whole, and describes the solid's
 * kind and pose to the physics world.
 */
#include "engine/physics/convex_collider.h"

#include <cmath>
#include <string>

#include "engine/core/log.h"
#include "engine/physics/world_state.h"

namespace engine {

bool ConvexCollider::SetPoints(std::vector<Vec3> points) {
  if (points.size() < 4) {
    Log::Error("ConvexCollider on " + name() + ": " + std::to_string(points.size()) +
               " points make no solid; kept the old points");
    return false;
  }
  for (const Vec3& p : points) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) {
      Log::Error("ConvexCollider on " + name() + ": a point is not finite; kept the old points");
      return false;
    }
  }
  // Assigned only after both checks, so a rejected call leaves the old hull whole.
  points_ = std::move(points);
  ShapeChanged();
  return true;
}

// Writes only the kind and pose; the points stay in the collider, in local space.
void ConvexCollider::FillShape(const physics_detail::ColliderPose& pose,
                               physics_detail::WorldShape& out) const {
  out.kind = physics_detail::ShapeKind::Convex;
  out.center = pose.position;
  out.rotation = pose.rotation;
  out.axes = pose.axes;
}

}  // namespace engine
