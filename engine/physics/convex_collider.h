#pragma once
#include <vector>

#include "engine/physics/collider.h"

namespace engine {

// The convex hull of points given in the object's local space. Unlike a MeshCollider it is
// carried by a RigidBody on its object, so cut pieces and other solid shapes can tumble.
// Queries test it exactly for rays and casts; overlap tests use its bounds.
class ConvexCollider : public Collider {
 public:
  const char* typeName() const override { return "ConvexCollider"; }

  // Replaces the hull. Returns false, logs why and keeps the old points when there are fewer
  // than four or one is not finite.
  bool SetPoints(std::vector<Vec3> points);
  const std::vector<Vec3>& points() const { return points_; }

 private:
  void FillShape(const physics_detail::ColliderPose& pose,
                 physics_detail::WorldShape& out) const override;
  std::vector<Vec3> points_;
};

}  // namespace engine
