#pragma once
#include <vector>

#include "engine/math/math.h"

namespace engine {

// What a distance past either end of a path means.
enum class EndOfPath {
  Loop,     // wrap around to the start
  Reverse,  // bounce back and forth
  Stop,     // hold at the end
};

// A smooth curve through control points (Catmull-Rom), sampled once into a polyline with its
// running length, so queries by distance are a binary search and a blend. Points along the
// curve are measured in world units of arc length from the first control point.
class SplinePath {
 public:
  SplinePath() : SplinePath({}, false) {}
  // Fewer than two distinct points give an empty path (length 0, every point the first).
  // `samplesPerSegment` is clamped to at least 1.
  SplinePath(std::vector<Vec3> controlPoints, bool closed, int samplesPerSegment = 16);

  bool closed() const { return closed_; }
  float length() const { return length_; }
  const std::vector<Vec3>& controlPoints() const { return control_; }
  // The sampled polyline (for drawing); a closed path repeats its first point at the end.
  const std::vector<Vec3>& samples() const { return samples_; }

  // Distance along the path after the end rule, in [0, length].
  float Wrap(float distance, EndOfPath end) const;
  Vec3 PointAtDistance(float distance, EndOfPath end = EndOfPath::Loop) const;
  // Unit tangent in the direction of increasing distance; +z for an empty path.
  Vec3 DirectionAtDistance(float distance, EndOfPath end = EndOfPath::Loop) const;
  // Forward along the tangent, up as close to world up as the tangent allows.
  Quat RotationAtDistance(float distance, EndOfPath end = EndOfPath::Loop) const;
  // Distance along the path of the point on it nearest to `point` (the first such point on
  // a tie); 0 for an empty path.
  float ClosestDistanceAlongPath(Vec3 point) const;
  Vec3 ClosestPointOnPath(Vec3 point) const;

 private:
  // Sample index i and the blend t in [0, 1] toward i + 1 for a distance in [0, length].
  void Locate(float d, std::size_t& i, float& t) const;

  std::vector<Vec3> control_;
  bool closed_ = false;
  std::vector<Vec3> samples_;
  std::vector<Vec3> tangents_;
  std::vector<float> distances_;  // running length at each sample
  float length_ = 0.0f;
};

}  // namespace engine
