/*
 * Answers geometry queries against one world-space collider: sweeps of a ray or sphere, overlap
 * tests with a sphere or box, closest points and bounds. Spheres, capsules and boxes are solved by
 * the math here, mostly by moving the query into the shape's own frame and reducing it to ray,
 * slab or separating-axis tests. Mesh and convex sweeps go through Bullet, while convex hulls
 * answer overlap and closest-point queries with their bounds. Those paths read s.bounds, so the
 * result of ComputeBounds has to be stored there first. Sweep directions must be unit length and
 * shape axes orthonormal, since distances and inverse rotations rely on it.
 */
#include "engine/physics/shape_geometry.h"

#include <algorithm>
#include <cmath>

#include <btBulletCollisionCommon.h>

#include "engine/physics/bullet_convert.h"

namespace engine::physics_detail {
namespace {

// Carries rotation and position only, because the mesh shape already holds its scale.
btTransform MeshTransform(const WorldShape& s) {
  return btTransform(ToBt(s.rotation), ToBt(s.center));
}

// Slab test; `axis` is the axis whose slab the ray entered last (-1 when it starts inside).
bool RayAabb(Vec3 o, Vec3 d, Vec3 lo, Vec3 hi, float tMax, float& tEnter, int& axis) {
  // Starting at 0 discards slabs entered behind the origin. For o.x = -5, d = +x and a slab of -1
  // to 1, t1 = 4 and t2 = 6, so the entry is 4 on axis 0.
  float tmin = 0.0f;
  float tmax = tMax;
  axis = -1;
  for (int i = 0; i < 3; ++i) {
    // A ray parallel to the slab never crosses its planes, so it is inside for its whole length or
    // misses. Dividing by d[i] here would give infinities or NaN.
    if (std::fabs(d[i]) < 1e-12f) {
      if (o[i] < lo[i] || o[i] > hi[i]) return false;
      continue;
    }
    const float inv = 1.0f / d[i];
    float t1 = (lo[i] - o[i]) * inv;
    float t2 = (hi[i] - o[i]) * inv;
    if (t1 > t2) std::swap(t1, t2);
    if (t1 > tmin) {
      tmin = t1;
      axis = i;
    }
    tmax = std::min(tmax, t2);
    if (tmin > tmax) return false;
  }
  tEnter = tmin;
  return true;
}

// Bit i picks the positive side of axis i, so bits = 5 gives (+h.x, -h.y, +h.z).
Vec3 Corner(Vec3 h, int bits) {
  return Vec3((bits & 1) ? h.x : -h.x, (bits & 2) ? h.y : -h.y, (bits & 4) ? h.z : -h.z);
}

// Points against the ray on the entered axis. With axis = -1 no face was crossed and the result is
// the zero vector.
Vec3 FaceNormal(int axis, Vec3 d) {
  Vec3 n(0.0f);
  if (axis >= 0) n[axis] = d[axis] > 0.0f ? -1.0f : 1.0f;
  return n;
}

// Box at the origin with half extents h, in its own frame.
bool SweepLocalBox(Vec3 h, Vec3 o, Vec3 d, float r, float maxDistance, float& t, Vec3& localNormal,
                   Vec3& localPoint) {
  int axis = -1;
  if (r <= 0.0f) {
    // An axis of -1 means the ray starts inside the box, which counts as no hit.
    if (!RayAabb(o, d, -h, h, maxDistance, t, axis) || axis < 0) return false;
    localNormal = FaceNormal(axis, d);
    localPoint = glm::clamp(o + d * t, -h, h);
    return true;
  }
  // The swept sphere meets the box where its centre meets the box grown by r; corners and
  // edges of the grown box are rounded, so those regions are tested as capsules.
  if (!RayAabb(o, d, -h - Vec3(r), h + Vec3(r), maxDistance, t, axis)) return false;
  // Each axis of the entry point is classed as below, above or within the original box. No bit or
  // one bit set is a face region, where the flat grown face is exact and t stands.
  const Vec3 p = o + d * t;
  int below = 0;
  int above = 0;
  for (int i = 0; i < 3; ++i) {
    if (p[i] < -h[i]) below |= 1 << i;
    if (p[i] > h[i]) above |= 1 << i;
  }
  const int region = below | above;
  // All three axes are outside, so the entry lies by a corner. `above` names that corner, and
  // flipping one bit at a time gives the far ends of its three edges. The nearest capsule hit
  // wins.
  if (region == 7) {
    float best = kInf;
    for (int bit : {1, 2, 4}) {
      float tc;
      if (RayCapsule(o, d, Corner(h, above), Corner(h, above ^ bit), r, tc))
        best = std::min(best, tc);
    }
    if (best == kInf) return false;
    t = best;
  } else if ((region & (region - 1)) != 0) {
    // Two bits set mean an edge region, and the two corners differ only on the axis that is within
    // the box. With h = (1,1,1) and p = (1.2,-1.3,0.4), above = 1 and below = 2, so corners 5 and
    // 1 give the edge at x = 1, y = -1 along z.
    if (!RayCapsule(o, d, Corner(h, below ^ 7), Corner(h, above), r, t)) return false;
  }
  // The rounded surface lies deeper than the grown box's flat faces, so a capsule hit can exceed
  // maxDistance although the slab test passed.
  if (t > maxDistance) return false;
  const Vec3 centre = o + d * t;
  localPoint = glm::clamp(centre, -h, h);
  const Vec3 n = centre - localPoint;
  const float len = glm::length(n);
  // A centre practically on the box leaves no direction to normalize, so the entered face supplies
  // the normal.
  localNormal = len > 1e-6f ? n / len : FaceNormal(axis, d);
  return true;
}

bool SweepMesh(const WorldShape& s, Vec3 o, Vec3 d, float r, float maxDistance, SweepHit& hit) {
  if (!s.mesh || !s.meshObject) return false;
  // Clip the sweep to the mesh bounds so that infinite rays get a finite segment.
  Aabb grown = s.bounds;
  // The extra margin gives flat meshes some thickness and keeps triangles on the bounds away from
  // the very end of the clipped segment.
  grown.min -= Vec3(r + 1e-3f);
  grown.max += Vec3(r + 1e-3f);
  float tEnter;
  int axis;
  if (!RayAabb(o, d, grown.min, grown.max, maxDistance, tEnter, axis)) return false;
  // Shortens the segment to the first slab exit. A ray from x = -10 along +x with grown.max.x =
  // 1.001 gets length 11.001 even when maxDistance is infinite.
  float length = maxDistance;
  for (int i = 0; i < 3; ++i) {
    if (std::fabs(d[i]) < 1e-12f) continue;
    const float t1 = (grown.min[i] - o[i]) / d[i];
    const float t2 = (grown.max[i] - o[i]) / d[i];
    length = std::min(length, std::max(t1, t2));
  }
  if (!std::isfinite(length) || !(length > 0.0f)) return false;
  const btVector3 from = ToBt(o);
  const btVector3 to = ToBt(o + d * length);
  const btTransform meshTransform = MeshTransform(s);
  const auto* shape = s.mesh;
  // Bullet's single-object tests take a mutable object but only read it.
  auto* object = const_cast<btCollisionObject*>(s.meshObject);
  if (r <= 0.0f) {
    btCollisionWorld::ClosestRayResultCallback cb(from, to);
    btCollisionWorld::rayTestSingle(btTransform(btQuaternion::getIdentity(), from),
                                    btTransform(btQuaternion::getIdentity(), to), object, shape,
                                    meshTransform, cb);
    if (!cb.hasHit()) return false;
    // The fraction refers to the clipped segment, not to maxDistance: 0.5 of a length of 8 is a
    // distance of 4.
    hit.distance = cb.m_closestHitFraction * length;
    hit.point = FromBt(cb.m_hitPointWorld);
    hit.normal = glm::normalize(FromBt(cb.m_hitNormalWorld));
  } else {
    btSphereShape sphere(r);
    btCollisionWorld::ClosestConvexResultCallback cb(from, to);
    btCollisionWorld::objectQuerySingle(&sphere, btTransform(btQuaternion::getIdentity(), from),
                                        btTransform(btQuaternion::getIdentity(), to), object, shape,
                                        meshTransform, cb, 0.0f);
    if (!cb.hasHit()) return false;
    hit.distance = cb.m_closestHitFraction * length;
    hit.point = FromBt(cb.m_hitPointWorld);
    // A sphere already touching the mesh at the start has no dependable contact direction, so it
    // reports the reversed sweep direction, as the other shapes do.
    hit.normal = hit.distance > 0.0f ? glm::normalize(FromBt(cb.m_hitNormalWorld)) : -d;
  }
  // Normalizing a zero normal yields NaN, which this replaces before the dot product below uses
  // it.
  if (!std::isfinite(hit.normal.x)) hit.normal = -d;
  // Triangles can be hit from behind; flipping keeps the normal facing the caster.
  if (glm::dot(hit.normal, d) > 0.0f) hit.normal = -hit.normal;
  return hit.distance <= maxDistance;
}

// Finds which feature of the triangle is nearest by testing the regions of the corners, then the
// edges, then the interior. The order matters, because each later case assumes that the earlier
// ones were ruled out. va, vb and vc are unscaled barycentric weights.
Vec3 ClosestPointOnTriangle(Vec3 p, Vec3 a, Vec3 b, Vec3 c) {
  const Vec3 ab = b - a, ac = c - a, ap = p - a;
  const float d1 = glm::dot(ab, ap), d2 = glm::dot(ac, ap);
  if (d1 <= 0.0f && d2 <= 0.0f) return a;
  const Vec3 bp = p - b;
  const float d3 = glm::dot(ab, bp), d4 = glm::dot(ac, bp);
  if (d3 >= 0.0f && d4 <= d3) return b;
  const float vc = d1 * d4 - d3 * d2;
  // Edge ab. For a = (0,0,0), b = (4,0,0), c = (0,4,0) and p = (1,-2,0), d1 = 4, d3 = -12 and vc =
  // -128, so the fraction is 4 / 16 and the result is (1,0,0).
  if (vc <= 0.0f && d1 >= 0.0f && d3 <= 0.0f) return a + ab * (d1 / (d1 - d3));
  const Vec3 cp = p - c;
  const float d5 = glm::dot(ab, cp), d6 = glm::dot(ac, cp);
  if (d6 >= 0.0f && d5 <= d6) return c;
  const float vb = d5 * d2 - d1 * d6;
  if (vb <= 0.0f && d2 >= 0.0f && d6 <= 0.0f) return a + ac * (d2 / (d2 - d6));
  const float va = d3 * d6 - d5 * d4;
  if (va <= 0.0f && (d4 - d3) >= 0.0f && (d5 - d6) >= 0.0f) {
    return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
  }
  // p projects inside the triangle, so dividing by the sum turns the weights into barycentric
  // coordinates.
  const float denom = 1.0f / (va + vb + vc);
  return a + ab * (vb * denom) + ac * (vc * denom);
}

// Separating-axis test of a triangle against the box [-h, h].
bool TriangleOverlapsBox(Vec3 v0, Vec3 v1, Vec3 v2, Vec3 h) {
  // The box's face normals come first, being the cheapest axes. The comparisons are strict, so
  // mere touching counts as overlap.
  for (int i = 0; i < 3; ++i) {
    if (std::min({v0[i], v1[i], v2[i]}) > h[i] || std::max({v0[i], v1[i], v2[i]}) < -h[i])
      return false;
  }
  const Vec3 edges[3] = {v1 - v0, v2 - v1, v0 - v2};
  const Vec3 n = glm::cross(edges[0], edges[1]);
  const float nr = glm::dot(h, glm::abs(n));
  // All three vertices project to the same value on the triangle's normal, so testing v0 is
  // enough.
  if (std::fabs(glm::dot(n, v0)) > nr) return false;
  for (const Vec3& e : edges) {
    for (int i = 0; i < 3; ++i) {
      Vec3 unit(0.0f);
      unit[i] = 1.0f;
      const Vec3 axis = glm::cross(unit, e);
      // An edge parallel to a box axis gives a near-zero cross product, which cannot separate
      // anything.
      if (glm::dot(axis, axis) < 1e-12f) continue;
      const float p0 = glm::dot(v0, axis), p1 = glm::dot(v1, axis), p2 = glm::dot(v2, axis);
      const float rad = glm::dot(h, glm::abs(axis));
      if (std::min({p0, p1, p2}) > rad || std::max({p0, p1, p2}) < -rad) return false;
    }
  }
  return true;
}

// Separating-axis test over the three face normals of each box and the nine cross products of
// their edges. The boxes overlap when no axis separates them, and touching counts as overlap.
bool BoxOverlapsBox(Vec3 ca, const glm::mat3& a, Vec3 ha, Vec3 cb, const glm::mat3& b, Vec3 hb) {
  const Vec3 t = cb - ca;
  auto separated = [&](Vec3 axis) {
    // Both radii and the centre distance scale with the axis length, so the cross products need no
    // normalizing.
    const float ra = ha.x * std::fabs(glm::dot(a[0], axis)) +
                     ha.y * std::fabs(glm::dot(a[1], axis)) +
                     ha.z * std::fabs(glm::dot(a[2], axis));
    const float rb = hb.x * std::fabs(glm::dot(b[0], axis)) +
                     hb.y * std::fabs(glm::dot(b[1], axis)) +
                     hb.z * std::fabs(glm::dot(b[2], axis));
    return std::fabs(glm::dot(t, axis)) > ra + rb;
  };
  for (int i = 0; i < 3; ++i) {
    if (separated(a[i]) || separated(b[i])) return false;
  }
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      const Vec3 axis = glm::cross(a[i], b[j]);
      // Parallel edges add nothing beyond the face axes.
      if (glm::dot(axis, axis) < 1e-10f) continue;
      if (separated(axis)) return false;
    }
  }
  return true;
}

float SqrDistanceToBox(Vec3 p, Vec3 h) {
  const Vec3 q = glm::clamp(p, -h, h);
  const Vec3 d = p - q;
  return glm::dot(d, d);
}

// The squared distance from a point moving along a segment to a convex box is convex in the
// segment parameter, so a golden-section search finds its minimum.
float SqrDistanceSegmentToBox(Vec3 a, Vec3 b, Vec3 h) {
  constexpr float kRatio = 0.6180339887f;
  float lo = 0.0f, hi = 1.0f;
  // The ratio lets one probe be reused per step. From probes 0.382 and 0.618, cutting hi to 0.618
  // makes the old x1 the new x2, and only x1 = 0.236 is evaluated.
  float x1 = hi - kRatio * (hi - lo), x2 = lo + kRatio * (hi - lo);
  float f1 = SqrDistanceToBox(a + (b - a) * x1, h), f2 = SqrDistanceToBox(a + (b - a) * x2, h);
  // Stops early once a probe is inside the box, as no smaller distance exists. Otherwise 48 steps
  // shrink the interval to about 1e-10 of the segment.
  for (int i = 0; i < 48 && (f1 > 0.0f && f2 > 0.0f); ++i) {
    if (f1 < f2) {
      hi = x2;
      x2 = x1;
      f2 = f1;
      x1 = hi - kRatio * (hi - lo);
      f1 = SqrDistanceToBox(a + (b - a) * x1, h);
    } else {
      lo = x1;
      x1 = x2;
      f1 = f2;
      x2 = lo + kRatio * (hi - lo);
      f2 = SqrDistanceToBox(a + (b - a) * x2, h);
    }
  }
  // The probes only approach the ends of the segment, so both ends are measured exactly.
  return std::min({f1, f2, SqrDistanceToBox(a, h), SqrDistanceToBox(b, h)});
}

template <class Test>
class TriangleVisitor : public btTriangleCallback {
 public:
  explicit TriangleVisitor(Test test) : test_(test) {}
  void processTriangle(btVector3* tri, int, int) override {
    // The callback cannot stop Bullet's traversal, so after a success the remaining triangles are
    // skipped cheaply.
    if (!found && test_(FromBt(tri[0]), FromBt(tri[1]), FromBt(tri[2]))) found = true;
  }
  bool found = false;

 private:
  Test test_;
};

// Runs `test` on the mesh triangles near a local-space box; triangles come in the mesh's
// scaled local frame.
template <class Test>
bool AnyTriangle(const WorldShape& s, Vec3 localMin, Vec3 localMax, Test test) {
  if (!s.mesh) return false;
  TriangleVisitor<Test> visitor(test);
  // The cast is valid only for concave shapes, so callers must not come here with a Convex shape.
  const auto* concave = static_cast<const btConcaveShape*>(s.mesh);
  concave->processAllTriangles(&visitor, ToBt(localMin), ToBt(localMax));
  return visitor.found;
}

}  // namespace

Vec3 ClosestPointOnSegment(Vec3 p, Vec3 a, Vec3 b) {
  const Vec3 ab = b - a;
  const float len2 = glm::dot(ab, ab);
  // A segment without length would divide by zero; either end will do.
  if (len2 <= 1e-12f) return a;
  const float t = std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f);
  return a + ab * t;
}

bool RaySphere(Vec3 o, Vec3 d, Vec3 c, float r, float& t) {
  const Vec3 m = o - c;
  const float b = glm::dot(m, d);
  const float cc = glm::dot(m, m) - r * r;
  // The origin is outside and moving away, so the sphere lies behind it.
  if (cc > 0.0f && b > 0.0f) return false;
  const float disc = b * b - cc;
  if (disc < 0.0f) return false;
  // With d of unit length the quadratic's leading factor is 1. From (-5,0,0) along +x at a unit
  // sphere at the origin, b = -5, cc = 24 and t = 4. An origin inside gives 0.
  t = std::max(0.0f, -b - std::sqrt(disc));
  return true;
}

bool RayCapsule(Vec3 o, Vec3 d, Vec3 a, Vec3 b, float r, float& t) {
  float best = kInf;
  const Vec3 ab = b - a;
  const float len2 = glm::dot(ab, ab);
  if (len2 > 1e-12f) {
    const float len = std::sqrt(len2);
    const Vec3 u = ab / len;
    const Vec3 m = o - a;
    const float md = glm::dot(m, u);
    const float dd = glm::dot(d, u);
    // Removing the parts along the axis leaves a ray against a circle of radius r, which solves
    // the capsule's side.
    const Vec3 mp = m - u * md;
    const Vec3 dp = d - u * dd;
    const float qa = glm::dot(dp, dp);
    const float qb = glm::dot(mp, dp);
    const float qc = glm::dot(mp, mp) - r * r;
    // A ray parallel to the axis cannot enter through the side, so the end spheres decide alone.
    // They also do so for a capsule without length.
    if (qa > 1e-12f) {
      const float disc = qb * qb - qa * qc;
      if (disc >= 0.0f) {
        const float tc = (-qb - std::sqrt(disc)) / qa;
        const float y = md + tc * dd;
        // The infinite cylinder counts only between the end points; beyond them the spheres form
        // the surface.
        if (tc >= 0.0f && y >= 0.0f && y <= len) best = tc;
      }
    }
  }
  float ts;
  if (RaySphere(o, d, a, r, ts)) best = std::min(best, ts);
  if (RaySphere(o, d, b, r, ts)) best = std::min(best, ts);
  if (best == kInf) return false;
  t = best;
  return true;
}

Aabb ComputeBounds(const WorldShape& s) {
  Aabb box;
  switch (s.kind) {
    case ShapeKind::Sphere:
      box.min = s.center - Vec3(s.radius);
      box.max = s.center + Vec3(s.radius);
      break;
    case ShapeKind::Capsule:
      box.min = glm::min(s.p0, s.p1) - Vec3(s.radius);
      box.max = glm::max(s.p0, s.p1) + Vec3(s.radius);
      break;
    case ShapeKind::Box: {
      Vec3 e(0.0f);
      // Sums what each box axis contributes to the world axes. Unit half extents turned 45 degrees
      // about z reach 0.707 + 0.707 = 1.414 along x and y.
      for (int j = 0; j < 3; ++j) e += glm::abs(s.axes[j]) * s.halfExtents[j];
      box.min = s.center - e;
      box.max = s.center + e;
      break;
    }
    case ShapeKind::Mesh:
    case ShapeKind::Convex: {
      // Without a mesh the box stays inverted, which empty() reports.
      if (!s.mesh) break;
      btVector3 lo, hi;
      s.mesh->getAabb(MeshTransform(s), lo, hi);
      box.min = FromBt(lo);
      box.max = FromBt(hi);
      break;
    }
  }
  return box;
}

Vec3 ClosestPoint(const WorldShape& s, Vec3 p) {
  switch (s.kind) {
    case ShapeKind::Sphere: {
      const Vec3 d = p - s.center;
      const float len = glm::length(d);
      return len > s.radius ? s.center + d * (s.radius / len) : p;
    }
    case ShapeKind::Capsule: {
      const Vec3 q = ClosestPointOnSegment(p, s.p0, s.p1);
      const Vec3 d = p - q;
      const float len = glm::length(d);
      return len > s.radius ? q + d * (s.radius / len) : p;
    }
    case ShapeKind::Box: {
      // The transpose undoes the rotation only because the axes are orthonormal.
      const Vec3 local = glm::transpose(s.axes) * (p - s.center);
      const Vec3 clamped = glm::clamp(local, -s.halfExtents, s.halfExtents);
      // Inside points come back unchanged rather than through a rounding round trip.
      return clamped == local ? p : s.center + s.axes * clamped;
    }
    case ShapeKind::Mesh:
    case ShapeKind::Convex:
      return glm::clamp(p, s.bounds.min, s.bounds.max);
  }
  return p;
}

bool Sweep(const WorldShape& s, Vec3 o, Vec3 d, float r, float maxDistance, SweepHit& hit) {
  // A cast that does not move tests nothing; overlap queries answer for resting spheres.
  if (!(maxDistance > 0.0f)) return false;
  // This has to come before the overlap check below, because ClosestPoint knows only the bounds of
  // these kinds and would report hits in their empty corners.
  if (TestedThroughBullet(s.kind)) return SweepMesh(s, o, d, r, maxDistance, hit);

  // Settles starting overlaps first, as the ray tests below expect an origin outside the grown
  // shape. For a unit sphere at the origin, o = (1.3,0,0) and r = 0.5, nearest is (1,0,0) and
  // touch is 0.3.
  const Vec3 nearest = ClosestPoint(s, o);
  const Vec3 gap = o - nearest;
  const float gap2 = glm::dot(gap, gap);
  if (r > 0.0f ? gap2 <= r * r : gap2 == 0.0f) {
    if (r <= 0.0f) return false;  // rays ignore colliders around their origin
    hit.distance = 0.0f;
    hit.point = nearest;
    hit.normal = -d;
    // Only this path writes touch; other hits leave the caller's value in place.
    hit.touch = std::sqrt(gap2);
    return true;
  }

  switch (s.kind) {
    case ShapeKind::Sphere: {
      float t;
      // Sweeping a sphere equals casting a ray at the collider grown by r. With radius 1, r = 0.5
      // and o = (-5,0,0) along +x, t is 3.5, while the reported point lies on the real surface at
      // (-1,0,0).
      if (!RaySphere(o, d, s.center, s.radius + r, t) || t > maxDistance) return false;
      const Vec3 n = glm::normalize(o + d * t - s.center);
      hit.distance = t;
      hit.normal = n;
      hit.point = s.center + n * s.radius;
      return true;
    }
    case ShapeKind::Capsule: {
      float t;
      if (!RayCapsule(o, d, s.p0, s.p1, s.radius + r, t) || t > maxDistance) return false;
      const Vec3 c = o + d * t;
      const Vec3 q = ClosestPointOnSegment(c, s.p0, s.p1);
      const Vec3 n = glm::normalize(c - q);
      hit.distance = t;
      hit.normal = n;
      hit.point = q + n * s.radius;
      return true;
    }
    case ShapeKind::Box: {
      // Rotation preserves lengths, so t found in the box's frame is also the world distance; only
      // the normal and point are turned back.
      const glm::mat3 toLocal = glm::transpose(s.axes);
      float t;
      Vec3 n, q;
      if (!SweepLocalBox(s.halfExtents, toLocal * (o - s.center), toLocal * d, r, maxDistance, t, n,
                         q)) {
        return false;
      }
      hit.distance = t;
      hit.normal = s.axes * n;
      hit.point = s.center + s.axes * q;
      return true;
    }
    case ShapeKind::Mesh:
    case ShapeKind::Convex:
      break;
  }
  return false;
}

bool OverlapsSphere(const WorldShape& s, Vec3 center, float radius) {
  if (s.kind != ShapeKind::Mesh) {
    // Convex hulls answer with their bounds.
    const Vec3 d = center - ClosestPoint(s, center);
    return glm::dot(d, d) <= radius * radius;
  }
  // Meshes are tested as surfaces: a sphere enclosed by a mesh without reaching a triangle does
  // not overlap it.
  const Vec3 local = glm::transpose(s.axes) * (center - s.center);
  return AnyTriangle(s, local - Vec3(radius), local + Vec3(radius), [&](Vec3 a, Vec3 b, Vec3 c) {
    const Vec3 d = local - ClosestPointOnTriangle(local, a, b, c);
    return glm::dot(d, d) <= radius * radius;
  });
}

bool OverlapsBox(const WorldShape& s, Vec3 center, Vec3 halfExtents, const glm::mat3& axes) {
  const glm::mat3 toBox = glm::transpose(axes);
  switch (s.kind) {
    case ShapeKind::Sphere:
      return SqrDistanceToBox(toBox * (s.center - center), halfExtents) <= s.radius * s.radius;
    case ShapeKind::Capsule:
      return SqrDistanceSegmentToBox(toBox * (s.p0 - center), toBox * (s.p1 - center),
                                     halfExtents) <= s.radius * s.radius;
    case ShapeKind::Box:
      return BoxOverlapsBox(center, axes, halfExtents, s.center, s.axes, s.halfExtents);
    case ShapeKind::Convex: {
      // The bounds act as a world-aligned box, so a hull can report an overlap where only its
      // bounds are touched.
      const Vec3 c = (s.bounds.min + s.bounds.max) * 0.5f;
      return BoxOverlapsBox(center, axes, halfExtents, c, glm::mat3(1.0f),
                            (s.bounds.max - s.bounds.min) * 0.5f);
    }
    case ShapeKind::Mesh: {
      // Triangles arrive in the mesh frame; the box is tested in its own frame.
      const glm::mat3 meshToWorld = s.axes;
      const glm::mat3 toMesh = glm::transpose(s.axes);
      const Vec3 localCenter = toMesh * (center - s.center);
      Vec3 le(0.0f);
      const glm::mat3 boxInMesh = toMesh * axes;
      // Half extents of the query box's bounds in the mesh frame. They only gather candidate
      // triangles, and the exact test follows for each one.
      for (int j = 0; j < 3; ++j) le += glm::abs(boxInMesh[j]) * halfExtents[j];
      auto toBoxFrame = [&](Vec3 v) { return toBox * (s.center + meshToWorld * v - center); };
      return AnyTriangle(s, localCenter - le, localCenter + le, [&](Vec3 a, Vec3 b, Vec3 c) {
        return TriangleOverlapsBox(toBoxFrame(a), toBoxFrame(b), toBoxFrame(c), halfExtents);
      });
    }
  }
  return false;
}

}  // namespace engine::physics_detail
