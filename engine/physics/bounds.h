/*
 * Stores a box as centre and half size and derives the corners when asked; growing it goes through
 * the corners and back by FromMinMax.
 */
#pragma once
#include "engine/math/math.h"

namespace engine {

// An axis-aligned box in world space.
struct Bounds {
  Vec3 center{0.0f};
  Vec3 extents{0.0f};  // half the size

  Bounds() = default;
  Bounds(Vec3 center, Vec3 size) : center(center), extents(size * 0.5f) {}
  static Bounds FromMinMax(Vec3 min, Vec3 max) { return Bounds((min + max) * 0.5f, max - min); }

  Vec3 size() const { return extents * 2.0f; }
  Vec3 min() const { return center - extents; }
  Vec3 max() const { return center + extents; }

  bool Contains(Vec3 p) const {
    const Vec3 lo = min(), hi = max();
    return p.x >= lo.x && p.y >= lo.y && p.z >= lo.z && p.x <= hi.x && p.y <= hi.y && p.z <= hi.z;
  }
  // Overlap needs the centre gap to be within the summed half sizes on all three axes; boxes that
  // just touch count.
  bool Intersects(const Bounds& o) const {
    const Vec3 d = glm::abs(center - o.center);
    const Vec3 e = extents + o.extents;
    return d.x <= e.x && d.y <= e.y && d.z <= e.z;
  }
  // A default box is a point at the origin, not an empty box: growing it by (4,0,0) spans x from 0
  // to 4.
  void Encapsulate(Vec3 p) { *this = FromMinMax(glm::min(min(), p), glm::max(max(), p)); }
  void Encapsulate(const Bounds& o) {
    *this = FromMinMax(glm::min(min(), o.min()), glm::max(max(), o.max()));
  }
  Vec3 ClosestPoint(Vec3 p) const { return glm::clamp(p, min(), max()); }
};

}  // namespace engine
