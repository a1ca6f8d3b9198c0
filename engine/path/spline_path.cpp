/*
 * Turns control points into a polyline with a running length and a tangent at each sample, then
 * answers queries from those arrays. The constructor does all the sampling, and afterwards the
 * arrays are only read. A point or direction query passes its distance through Wrap to bring it
 * into range, then through Locate to find a segment and a blend factor, and interpolates between
 * the two samples. The three arrays have equal size and hold at least one entry, so a path without
 * segments still has a first entry to return.
 */
#include "engine/path/spline_path.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

namespace {
// Gives p1 at t = 0 and p2 at t = 1; p0 and p3 only shape the slope. The curve leaves p1 with
// slope (p2 - p0) / 2, the same slope the previous segment arrives with, so joints have no kink.
Vec3 CatmullRom(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, float t) {
  const float t2 = t * t, t3 = t2 * t;
  return 0.5f * ((2.0f * p1) + (-p0 + p2) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t2 +
                 (-p0 + 3.0f * p1 - 3.0f * p2 + p3) * t3);
}
}  // namespace

SplinePath::SplinePath(std::vector<Vec3> controlPoints, bool closed, int samplesPerSegment)
    : closed_(closed) {
  // Repeated points would give zero-length segments and undefined tangents.
  for (const Vec3& p : controlPoints) {
    // Compares with the last point kept, not the previous input, so a run of tiny steps still adds
    // a point once it has moved far enough in total.
    if (control_.empty() || Distance(control_.back(), p) > 1e-6f) control_.push_back(p);
  }
  // A closed path makes its own segment from the last point back to the first, so a start point
  // repeated at the end has to go.
  if (closed_ && control_.size() > 2 && Distance(control_.front(), control_.back()) <= 1e-6f)
    control_.pop_back();
  const std::size_t n = control_.size();
  if (n < 2) {
    if (n == 1) samples_ = {control_[0]};
    tangents_ = {Vec3(0, 0, 1)};
    distances_ = {0.0f};
    if (samples_.empty()) samples_ = {Vec3(0.0f)};
    return;
  }
  const int per = std::max(1, samplesPerSegment);
  // Four points make four segments when closed, three when open.
  const std::size_t segments = closed_ ? n : n - 1;
  // Called with indices from -1 to n + 1. On a closed path the added n keeps the remainder from
  // going negative: with n = 4, index -1 becomes 3.
  auto at = [&](long i) {
    if (closed_)
      return control_[static_cast<std::size_t>((i % static_cast<long>(n) + static_cast<long>(n)) %
                                               static_cast<long>(n))];
    // Open ends mirror their neighbour, so the curve leaves the end along the first chord.
    if (i < 0) return 2.0f * control_[0] - control_[1];
    if (i >= static_cast<long>(n)) return 2.0f * control_[n - 1] - control_[n - 2];
    return control_[static_cast<std::size_t>(i)];
  };
  for (std::size_t s = 0; s < segments; ++s) {
    const long i = static_cast<long>(s);
    // Stops short of t = 1, which is the next segment's t = 0. The very last point is therefore
    // added after the loops: four open points at 16 per segment give 3 * 16 + 1 = 49 samples.
    for (int k = 0; k < per; ++k) {
      samples_.push_back(CatmullRom(at(i - 1), at(i), at(i + 1), at(i + 2),
                                    static_cast<float>(k) / static_cast<float>(per)));
    }
  }
  samples_.push_back(closed_ ? control_[0] : control_[n - 1]);
  distances_.assign(samples_.size(), 0.0f);
  for (std::size_t i = 1; i < samples_.size(); ++i)
    distances_[i] = distances_[i - 1] + Distance(samples_[i - 1], samples_[i]);
  length_ = distances_.back();
  // Tangents from the neighbouring samples, wrapping on a closed path.
  const std::size_t m = samples_.size();
  tangents_.resize(m);
  for (std::size_t i = 0; i < m; ++i) {
    Vec3 prev, next;
    // First and last sample of a closed path coincide, so both look past the duplicate, to m - 2
    // and to 1, and get the same tangent across the seam.
    if (closed_) {
      prev = samples_[i == 0 ? m - 2 : i - 1];
      next = samples_[i == m - 1 ? 1 : i + 1];
    } else {
      prev = samples_[i == 0 ? 0 : i - 1];
      next = samples_[i == m - 1 ? m - 1 : i + 1];
    }
    const Vec3 d = next - prev;
    tangents_[i] = glm::length(d) > 1e-9f ? glm::normalize(d) : Vec3(0, 0, 1);
  }
}

float SplinePath::Wrap(float d, EndOfPath end) const {
  // The negated test also catches a NaN length. A distance that is not finite maps to the start
  // under every end rule.
  if (!(length_ > 0.0f) || !std::isfinite(d)) return 0.0f;
  switch (end) {
    case EndOfPath::Loop:
      return Repeat(d, length_);
    // One period runs out and back: with length 10, a distance of 13 comes back to 7.
    case EndOfPath::Reverse: {
      const float r = Repeat(d, 2.0f * length_);
      return r <= length_ ? r : 2.0f * length_ - r;
    }
    case EndOfPath::Stop:
      return std::clamp(d, 0.0f, length_);
  }
  return 0.0f;
}

void SplinePath::Locate(float d, std::size_t& i, float& t) const {
  if (samples_.size() < 2) {
    i = 0;
    t = 0.0f;
    return;
  }
  // Finds the first sample beyond d; the clamp keeps a whole segment at both ends. With distances
  // 0, 2, 5 and d = 3, hi is 2, i is 1 and t is 1/3; d = 5 gives the same segment with t = 1.
  const auto it = std::upper_bound(distances_.begin(), distances_.end(), d);
  const std::size_t hi = std::clamp<std::size_t>(static_cast<std::size_t>(it - distances_.begin()),
                                                 1, samples_.size() - 1);
  i = hi - 1;
  const float span = distances_[hi] - distances_[i];
  t = span > 0.0f ? std::clamp((d - distances_[i]) / span, 0.0f, 1.0f) : 0.0f;
}

Vec3 SplinePath::PointAtDistance(float distance, EndOfPath end) const {
  std::size_t i;
  float t;
  Locate(Wrap(distance, end), i, t);
  if (samples_.size() < 2) return samples_[0];
  return samples_[i] + (samples_[i + 1] - samples_[i]) * t;
}

Vec3 SplinePath::DirectionAtDistance(float distance, EndOfPath end) const {
  std::size_t i;
  float t;
  Locate(Wrap(distance, end), i, t);
  if (samples_.size() < 2) return tangents_[0];
  const Vec3 d = tangents_[i] * (1.0f - t) + tangents_[i + 1] * t;
  // Blending unit vectors shortens them, and opposite ones can cancel out, hence the fallback to
  // the segment's first tangent.
  return glm::length(d) > 1e-9f ? glm::normalize(d) : tangents_[i];
}

Quat SplinePath::RotationAtDistance(float distance, EndOfPath end) const {
  const Vec3 f = DirectionAtDistance(distance, end);
  // A vertical tangent has no defined roll about world up: take +z as up then.
  const Vec3 up = std::abs(glm::dot(f, Vec3(0, 1, 0))) > 0.999f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
  return LookRotation(f, up);
}

// Projects the point onto each segment in turn, so the cost grows with the sample count, unlike
// the binary search of the distance queries.
float SplinePath::ClosestDistanceAlongPath(Vec3 point) const {
  if (samples_.size() < 2) return 0.0f;
  float best = std::numeric_limits<float>::infinity();
  float bestDistance = 0.0f;
  for (std::size_t i = 0; i + 1 < samples_.size(); ++i) {
    const Vec3 a = samples_[i], ab = samples_[i + 1] - a;
    const float len2 = glm::dot(ab, ab);
    // For a segment from (0,0,0) to (4,0,0) and the point (3,2,0), t is 12 / 16 = 0.75.
    const float t = len2 > 0.0f ? std::clamp(glm::dot(point - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    const float d2 = SqrMagnitude(a + ab * t - point);
    if (d2 < best) {
      best = d2;
      bestDistance = distances_[i] + (distances_[i + 1] - distances_[i]) * t;
    }
  }
  return bestDistance;
}

Vec3 SplinePath::ClosestPointOnPath(Vec3 point) const {
  // Stop keeps a result at the far end there; Loop could wrap it to the start.
  return PointAtDistance(ClosestDistanceAlongPath(point), EndOfPath::Stop);
}

}  // namespace engine
