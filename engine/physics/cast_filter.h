#pragma once
// The cheap cuts a sphere cast makes on bounding boxes before the exact test of a collider:
// the sphere of radius `grow` moving along o + t d (0 <= t <= maxT). Once the cast has found
// a collider it starts touching (maxT 0), only boxes within `touchCut` of o can hold a nearer
// one. Every query structure applies the same cuts, so they all visit a superset of the
// colliders that can win.
#include <algorithm>

#include "engine/physics/shape_geometry.h"

namespace engine::physics_detail {

class CastFilter {
 public:
  CastFilter(Vec3 o, Vec3 d, float maxT, float grow, const float& touchCut)
      : o_(o), d_(d), grow_(grow), maxT_(maxT), touchCut_(&touchCut) {
    finite_ = maxT < kInf;
    // For a cast hardly longer than it is wide the slab test culls little beyond the box.
    boxOnly_ = finite_ && maxT <= 2.0f * grow;
    if (!boxOnly_) {
      for (int i = 0; i < 3; ++i) {
        flat_[i] = d[i] > -1e-12f && d[i] < 1e-12f;
        inv_[i] = flat_[i] ? 0.0f : 1.0f / d[i];
      }
    }
    Sweep();
  }

  Vec3 origin() const { return o_; }
  Vec3 direction() const { return d_; }
  float grow() const { return grow_; }
  float maxT() const { return maxT_; }
  float touchCut() const { return *touchCut_; }
  bool finite() const { return finite_; }
  bool boxOnly() const { return boxOnly_; }
  // Bounds of the swept sphere up to maxT (meaningful when finite).
  const Aabb& swept() const { return swept_; }

  bool Passes(const Aabb& b) const {
    if (finite_ && !b.Overlaps(swept_)) return false;
    if (maxT_ == 0.0f) return SqrDistance(o_, b) <= *touchCut_ * *touchCut_;
    return boxOnly_ || RayHitsBox(b);
  }
  // A nearer hit was found: farther boxes need not be visited any more.
  void Lower(float maxT) {
    if (maxT < maxT_) {
      maxT_ = maxT;
      Sweep();
    }
  }

  static float SqrDistance(Vec3 p, const Aabb& b) {
    const Vec3 d = glm::max(glm::max(b.min - p, p - b.max), Vec3(0.0f));
    return glm::dot(d, d);
  }

 private:
  void Sweep() {
    if (!finite_) return;
    swept_.min = glm::min(o_, o_ + d_ * maxT_) - Vec3(grow_);
    swept_.max = glm::max(o_, o_ + d_ * maxT_) + Vec3(grow_);
  }
  bool RayHitsBox(const Aabb& b) const {
    if (b.empty()) return false;
    float tmin = 0.0f;
    float tmax = maxT_;
    for (int i = 0; i < 3; ++i) {
      const float lo = b.min[i] - grow_;
      const float hi = b.max[i] + grow_;
      if (flat_[i]) {
        if (o_[i] < lo || o_[i] > hi) return false;
        continue;
      }
      float t1 = (lo - o_[i]) * inv_[i];
      float t2 = (hi - o_[i]) * inv_[i];
      if (t1 > t2) std::swap(t1, t2);
      tmin = t1 > tmin ? t1 : tmin;
      tmax = t2 < tmax ? t2 : tmax;
      if (tmin > tmax) return false;
    }
    return true;
  }

  Vec3 o_;
  Vec3 d_;
  Vec3 inv_{0.0f};  // the slab test's, unset for boxOnly_ casts
  bool flat_[3] = {};
  float grow_;
  float maxT_;
  const float* touchCut_;
  bool finite_;
  bool boxOnly_;
  Aabb swept_;
};

}  // namespace engine::physics_detail
