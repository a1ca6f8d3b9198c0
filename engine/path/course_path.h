#pragma once
#include <vector>

#include "engine/core/component.h"
#include "engine/math/math.h"
#include "engine/path/spline_path.h"

namespace engine {

// A path placed in the scene: control points in the object's own space, read in world space.
// The world curve is rebuilt when the points or the object's pose change.
class CoursePath : public Component {
 public:
  // Editor-set.
  std::vector<Vec3> points;
  bool closed = false;
  int samplesPerSegment = 16;

  // The curve in world space.
  const SplinePath& path() const;
  float length() const { return path().length(); }
  Vec3 PointAtDistance(float d, EndOfPath end = EndOfPath::Loop) const {
    return path().PointAtDistance(d, end);
  }
  Vec3 DirectionAtDistance(float d, EndOfPath end = EndOfPath::Loop) const {
    return path().DirectionAtDistance(d, end);
  }
  Quat RotationAtDistance(float d, EndOfPath end = EndOfPath::Loop) const {
    return path().RotationAtDistance(d, end);
  }
  float ClosestDistanceAlongPath(Vec3 p) const { return path().ClosestDistanceAlongPath(p); }

  const char* typeName() const override { return "CoursePath"; }

 private:
  mutable SplinePath cached_;
  mutable std::vector<Vec3> cachedPoints_;
  mutable bool cachedClosed_ = false;
  mutable int cachedSamples_ = 0;
  mutable Mat4 cachedPose_{0.0f};
  mutable bool built_ = false;
};

// Registers CoursePath (fields "points", "closed", "samplesPerSegment"). Safe to call twice.
void RegisterPathComponents();

}  // namespace engine
