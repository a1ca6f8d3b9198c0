#pragma once
// The small vector rules of the crowd's steering, written once so that every path that
// steers clones (the grid-accelerated pass, tools, checks) rounds exactly alike. Where a
// rule also runs four clones at a time it is a template over the lane type: `float`, or
// `Lanes` (four floats, one clone each), so both instantiate the same operations in the
// same order, and IEEE arithmetic rounds each lane exactly as it rounds a scalar.
#include <cmath>

#include "engine/math/math.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace crowd_math {

using engine::Quat;
using engine::Vec3;

// Four floats, one per clone; arithmetic is lane by lane.
using Lanes = float __attribute__((vector_size(16)));
using LaneMask = int __attribute__((vector_size(16)));

inline float Sqrt(float v) {
  return std::sqrt(v);
}
inline Lanes Sqrt(Lanes v) {
#if defined(__SSE2__)
  return static_cast<Lanes>(_mm_sqrt_ps(static_cast<__m128>(v)));
#else
  return Lanes{std::sqrt(v[0]), std::sqrt(v[1]), std::sqrt(v[2]), std::sqrt(v[3])};
#endif
}
// `when ? a : b`, lane by lane for Lanes.
inline float Select(bool when, float a, float b) {
  return when ? a : b;
}
inline Lanes Select(LaneMask when, Lanes a, Lanes b) {
  return when ? a : b;
}

// v when its length is at most maxForce, else v scaled to length maxForce.
inline Vec3 Limit(Vec3 v, float maxForce) {
  const float len = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
  if (len <= maxForce) return v;
  const float k = maxForce / len;
  return Vec3(v.x * k, v.y * k, v.z * k);
}

// Unit vector of v; zero for (nearly) zero vectors, so coincident clones push nothing.
// NeighborGrid::SeparationSums repeats these operations four lanes at a time.
inline Vec3 UnitOrZero(Vec3 v) {
  const float len = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
  if (len <= 1e-5f) return Vec3(0.0f);
  const float inv = 1.0f / len;
  return Vec3(v.x * inv, v.y * inv, v.z * inv);
}

inline float Length(Vec3 v) {
  return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

// A quaternion per lane type, (w, x, y, z).
template <class L>
struct QuatOf {
  L w, x, y, z;
};

namespace detail {

// asin on [0, 0.5] and sin, cos on [0, pi/4]: short minimax polynomials, within a few
// 1e-8 of the library functions, and a fraction of their cost.
template <class L>
L AsinSmall(L x) {
  const L z = x * x;
  return ((((4.2163199048e-2f * z + 2.4181311049e-2f) * z + 4.5470025998e-2f) * z +
           7.4953002686e-2f) *
              z +
          1.6666752422e-1f) *
             z * x +
         x;
}
template <class L>
L SinSmall(L x) {
  const L z = x * x;
  return ((-1.9515295891e-4f * z + 8.3321608736e-3f) * z - 1.6666654611e-1f) * z * x + x;
}
template <class L>
L CosSmall(L x) {
  const L z = x * x;
  return ((2.443315711809948e-5f * z - 1.388731625493765e-3f) * z + 4.166664568298827e-2f) * z * z -
         0.5f * z + 1.0f;
}
// acos on [0, 1]. Both halves are computed and one is kept, so lanes need no branches.
template <class L>
L AcosUnit(L c) {
  const L nearZero = engine::kPi * 0.5f - AsinSmall(c);
  const L nearOne = 2.0f * AsinSmall(Sqrt((1.0f - c) * 0.5f));
  return Select(c <= 0.5f, nearZero, nearOne);
}
// sin on [0, pi/2].
template <class L>
L SinQuarter(L x) {
  constexpr float kQuarterPi = engine::kPi * 0.25f;
  return Select(x <= kQuarterPi, SinSmall(x), CosSmall(engine::kPi * 0.5f - x));
}

}  // namespace detail

// Spherical interpolation from a toward b by t in [0, 1] along the shorter arc, normalized:
// engine::Slerp to within about 1e-6, at a fraction of its cost (no library acos or sin).
template <class L>
QuatOf<L> Slerp(QuatOf<L> a, QuatOf<L> b, float t) {
  t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
  L c = a.w * b.w + a.x * b.x + a.y * b.y + a.z * b.z;
  const auto flip = c < 0.0f;  // the other sign of b is the shorter way
  b = QuatOf<L>{Select(flip, -b.w, b.w), Select(flip, -b.x, b.x), Select(flip, -b.y, b.y),
                Select(flip, -b.z, b.z)};
  c = Select(flip, -c, c);
  // Within a degree or so the chord is the arc to float precision. Otherwise
  // sin((1-t)θ) a + sin(tθ) b, normalized below (the common 1 / sin θ drops out).
  const auto chord = c > 0.9999f;
  const float s = 1.0f - t;
  const L theta = detail::AcosUnit(c);
  const L wa = Select(chord, L{} + s, detail::SinQuarter((1.0f - t) * theta));
  const L wb = Select(chord, L{} + t, detail::SinQuarter(t * theta));
  const QuatOf<L> r{a.w * wa + b.w * wb, a.x * wa + b.x * wb, a.y * wa + b.y * wb,
                    a.z * wa + b.z * wb};
  const L len = Sqrt(r.w * r.w + r.x * r.x + r.y * r.y + r.z * r.z);
  const auto ok = len > 0.0f;
  const L inv = 1.0f / len;
  return QuatOf<L>{Select(ok, r.w * inv, L{} + 1.0f), Select(ok, r.x * inv, L{}),
                   Select(ok, r.y * inv, L{}), Select(ok, r.z * inv, L{})};
}

inline Quat Slerp(Quat a, Quat b, float t) {
  const QuatOf<float> r =
      Slerp(QuatOf<float>{a.w, a.x, a.y, a.z}, QuatOf<float>{b.w, b.x, b.y, b.z}, t);
  return Quat(r.w, r.x, r.y, r.z);
}

}  // namespace crowd_math
