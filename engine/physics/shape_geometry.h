#pragma once
// World-space collider geometry and the exact tests that queries run against it. Everything
// here reads only its arguments, so worker threads may call it concurrently.
#include <cstdint>
#include <limits>

#include <glm/mat3x3.hpp>

#include "engine/math/math.h"

class btCollisionObject;
class btCollisionShape;

namespace engine::physics_detail {

inline constexpr float kInf = std::numeric_limits<float>::infinity();

struct Aabb {
  Vec3 min{kInf};
  Vec3 max{-kInf};

  bool empty() const { return min.x > max.x; }
  bool Overlaps(const Aabb& o) const {
    return min.x <= o.max.x && max.x >= o.min.x && min.y <= o.max.y && max.y >= o.min.y &&
           min.z <= o.max.z && max.z >= o.min.z;
  }
  void Grow(const Aabb& o) {
    min = glm::min(min, o.min);
    max = glm::max(max, o.max);
  }
  void Grow(Vec3 p) {
    min = glm::min(min, p);
    max = glm::max(max, p);
  }
  float HalfArea() const {
    if (empty()) return 0.0f;
    const Vec3 e = max - min;
    return e.x * e.y + e.y * e.z + e.z * e.x;
  }
};

// Mesh and Convex shapes are tested through Bullet (`mesh`, `meshObject`).
enum class ShapeKind : std::uint8_t { Sphere, Capsule, Box, Mesh, Convex };
inline bool TestedThroughBullet(ShapeKind kind) {
  return kind == ShapeKind::Mesh || kind == ShapeKind::Convex;
}

struct WorldShape {
  ShapeKind kind = ShapeKind::Sphere;
  Vec3 center{0.0f};  // sphere and box centre, capsule midpoint, mesh origin
  Vec3 p0{0.0f};      // capsule segment
  Vec3 p1{0.0f};
  float radius = 0.0f;
  std::uint8_t axis = 1;  // capsule axis in the object's frame
  glm::mat3 axes{1.0f};   // box / mesh local axes as columns
  Quat rotation{1, 0, 0, 0};
  Vec3 halfExtents{0.0f};
  // Meshes are tested through Bullet: the scaled mesh shape and an object that stands for
  // the collider in Bullet's callbacks.
  const btCollisionShape* mesh = nullptr;
  const btCollisionObject* meshObject = nullptr;
  Aabb bounds;
};

struct SweepHit {
  float distance = 0.0f;
  Vec3 point{0.0f};    // on the hit collider's surface
  Vec3 normal{0.0f};   // surface normal at the hit, facing the caster
  float touch = 0.0f;  // for hits at distance 0: how far the origin is from the collider
};

// Bounds of a shape whose other fields are set.
Aabb ComputeBounds(const WorldShape& s);

// A sphere of radius r (r = 0: a ray) moving from o along the unit direction d for up to
// maxDistance. Rays ignore convex colliders that contain their origin. A sphere that already
// overlaps the collider at o hits it at distance 0 with the normal facing against d, and
// `touch` tells how far o is from the collider (0 for meshes).
bool Sweep(const WorldShape& s, Vec3 o, Vec3 d, float r, float maxDistance, SweepHit& hit);

bool OverlapsSphere(const WorldShape& s, Vec3 center, float radius);
// Box given by centre, half extents and its axes as columns.
bool OverlapsBox(const WorldShape& s, Vec3 center, Vec3 halfExtents, const glm::mat3& axes);

// Nearest point of the shape to p (p itself when inside). Meshes answer with their bounds.
Vec3 ClosestPoint(const WorldShape& s, Vec3 p);

// Ray entry into a capsule of segment a-b and radius r, for a ray origin outside it.
bool RayCapsule(Vec3 o, Vec3 d, Vec3 a, Vec3 b, float r, float& t);
// Ray entry into a sphere for an origin outside it.
bool RaySphere(Vec3 o, Vec3 d, Vec3 c, float r, float& t);
Vec3 ClosestPointOnSegment(Vec3 p, Vec3 a, Vec3 b);

}  // namespace engine::physics_detail
