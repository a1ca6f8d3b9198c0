/*
 * Keeps a world-space spline built from a component's local points, and registers its editable
 * fields by name.
 */
#include "engine/path/course_path.h"

#include "engine/core/component_registry.h"
#include "engine/core/transform.h"

namespace engine {

const SplinePath& CoursePath::path() const {
  const Mat4& pose = transform().localToWorldMatrix();
  // The fields can be changed directly, without a setter to mark the cache stale, so each call
  // compares them and the pose with the copies from the last build. A new input that shapes the
  // spline needs its own copy here.
  if (!built_ || pose != cachedPose_ || points != cachedPoints_ || closed != cachedClosed_ ||
      samplesPerSegment != cachedSamples_) {
    std::vector<Vec3> world;
    world.reserve(points.size());
    for (const Vec3& p : points) world.push_back(transform().TransformPoint(p));
    cached_ = SplinePath(std::move(world), closed, samplesPerSegment);
    cachedPoints_ = points;
    cachedClosed_ = closed;
    cachedSamples_ = samplesPerSegment;
    cachedPose_ = pose;
    built_ = true;
  }
  return cached_;
}

void RegisterPathComponents() {
  ComponentRegistry::Get()
      .Register<CoursePath>("CoursePath")
      .Field("points", &CoursePath::points)
      .Field("closed", &CoursePath::closed)
      .Field("samplesPerSegment", &CoursePath::samplesPerSegment);
}

}  // namespace engine
