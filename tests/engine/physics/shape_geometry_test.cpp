/*
 * Checks sweeps and overlap tests directly on WorldShape values, without a scene or components.
 * The Make functions fill in a shape by hand and compute its bounds from the result. The random
 * test compares Sweep with March, which walks along the same path and measures the gap through
 * ClosestPoint, so both the reference and the contact checks depend on that function being right.
 * The remaining tests use fixed cases: casts of zero length or from inside, and overlaps just to
 * either side of contact.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "engine/physics/shape_geometry.h"

namespace pd = engine::physics_detail;
using engine::Quat;
using engine::Vec3;

namespace {

pd::WorldShape MakeSphere(Vec3 c, float r) {
  pd::WorldShape s;
  s.kind = pd::ShapeKind::Sphere;
  s.center = c;
  s.radius = r;
  // Bounds come last because ComputeBounds takes the filled-in shape as its input.
  s.bounds = pd::ComputeBounds(s);
  return s;
}

pd::WorldShape MakeCapsule(Vec3 a, Vec3 b, float r) {
  pd::WorldShape s;
  s.kind = pd::ShapeKind::Capsule;
  s.p0 = a;
  s.p1 = b;
  // The midpoint is derived from the end points; the random test aims its casts at it.
  s.center = (a + b) * 0.5f;
  s.radius = r;
  s.bounds = pd::ComputeBounds(s);
  return s;
}

pd::WorldShape MakeBox(Vec3 c, Vec3 h, Quat q) {
  pd::WorldShape s;
  s.kind = pd::ShapeKind::Box;
  s.center = c;
  s.halfExtents = h;
  s.rotation = q;
  // The orientation is stored twice, as quaternion and as matrix, so the two must be set together.
  // q has to be of unit length for the matrix to be a pure rotation.
  s.axes = glm::mat3_cast(q);
  s.bounds = pd::ComputeBounds(s);
  return s;
}

// Zero means that ClosestPoint gave back p itself, which the sweep test reads as p being inside or
// on the shape.
float DistanceTo(const pd::WorldShape& s, Vec3 p) {
  return glm::length(p - pd::ClosestPoint(s, p));
}

// First distance at which the moving sphere touches the shape, found by marching and
// bisecting with the closest-point distance: an independent reference for the sweeps.
struct Reference {
  bool hit = false;
  // Also 0 when nothing was hit, so read hit first.
  float distance = 0.0f;
  float closestGap = 1e9f;  // smallest (distance to shape - r) along the path
};
Reference March(const pd::WorldShape& s, Vec3 o, Vec3 d, float r, float maxDistance) {
  Reference ref;
  // A touch shorter than one step can fall between two samples; the caller allows for that through
  // closestGap.
  constexpr float kStep = 2e-3f;
  float prev = 0.0f;
  for (float t = 0.0f; t <= maxDistance; t += kStep) {
    const float gap = DistanceTo(s, o + d * t) - r;
    ref.closestGap = std::min(ref.closestGap, std::fabs(gap));
    if (gap <= 0.0f) {
      // The last sample outside and the first one touching enclose the contact. Thirty halvings
      // shrink that 0.002 interval to the limit of float precision, and hi stays on the touching
      // side. A path that touches at t = 0 has no earlier sample, so it skips the loop and reports
      // 0.
      float lo = prev, hi = t;
      for (int i = 0; i < 30 && t > 0.0f; ++i) {
        const float mid = 0.5f * (lo + hi);
        (DistanceTo(s, o + d * mid) - r <= 0.0f ? hi : lo) = mid;
      }
      ref.hit = true;
      ref.distance = t > 0.0f ? hi : 0.0f;
      return ref;
    }
    prev = t;
  }
  return ref;
}

}  // namespace

// Random shapes, mostly aimed at so that faces, edges and corners all get hit.
TEST(ShapeGeometry, SweepsAgreeWithMarchingReference) {
  // The fixed seed lets a case number in a failure message name the same case on the next run.
  // Adding or removing a draw changes all the cases after it.
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> u(-1.0f, 1.0f);
  auto rv = [&] { return Vec3(u(rng), u(rng), u(rng)); };
  int hits = 0, misses = 0, initial = 0;
  for (int n = 0; n < 300; ++n) {
    pd::WorldShape s;
    switch (n % 3) {
      case 0:
        s = MakeSphere(rv(), 0.3f + 0.7f * std::fabs(u(rng)));
        break;
      case 1: {
        const Vec3 c = rv();
        // The small offset gives a draw of exactly zero a direction, since a zero vector cannot be
        // normalized.
        const Vec3 axis = glm::normalize(rv() + Vec3(0.0f, 0.01f, 0.0f));
        s = MakeCapsule(c - axis * 0.8f, c + axis * 0.8f, 0.2f + 0.5f * std::fabs(u(rng)));
        break;
      }
      default:
        s = MakeBox(rv(), Vec3(0.2f) + glm::abs(rv()),
                    glm::normalize(Quat(u(rng), u(rng), u(rng), u(rng))));
        break;
    }
    // Every fifth case is a plain ray. The cycles of 3, 5 and 7 share no factor, so shape kind,
    // ray or sphere, and near or far start meet in all combinations within 105 cases.
    const float r = n % 5 == 0 ? 0.0f : 0.8f * std::fabs(u(rng));
    const Vec3 o = n % 7 == 3 ? s.center + rv() * 1.5f : rv() * 5.0f;  // some start touching
    const Vec3 d = glm::normalize(s.center + rv() * 1.5f - o);
    const float maxDistance = 10.0f;
    if (r == 0.0f && DistanceTo(s, o) == 0.0f) continue;  // rays from inside ignore the shape
    const Reference ref = March(s, o, d, r, maxDistance);
    pd::SweepHit hit;
    const bool got = pd::Sweep(s, o, d, r, maxDistance, hit);
    // Disagreement is forgiven only if a sample came within 0.003 of contact, slightly more than
    // one marching step.
    if (got != ref.hit && ref.closestGap < 3e-3f) continue;  // grazing: either answer is fair
    ASSERT_EQ(got, ref.hit) << "case " << n;
    if (!got) {
      ++misses;
      continue;
    }
    ++hits;
    EXPECT_NEAR(hit.distance, ref.distance, 3e-3f) << "case " << n;
    EXPECT_NEAR(DistanceTo(s, hit.point), 0.0f, 1e-3f) << "point lies on the shape, case " << n;
    EXPECT_NEAR(glm::length(hit.normal), 1.0f, 1e-4f);
    if (hit.distance > 0.0f) {
      // The sphere centre at contact is r away from the contact point, along the normal.
      const Vec3 centre = o + d * hit.distance;
      EXPECT_NEAR(glm::length(centre - hit.point), r, 2e-3f) << "case " << n;
      EXPECT_LE(glm::dot(hit.normal, d), 1e-4f) << "normal faces the caster, case " << n;
    } else {
      // The sphere already touched the shape at the start. Rays from inside were skipped above, so
      // r must be positive here, and with no travel to derive a normal from, the sweep is expected
      // to return the reversed direction.
      ++initial;
      EXPECT_GT(r, 0.0f);
      EXPECT_NEAR(glm::dot(hit.normal, -d), 1.0f, 1e-5f);
    }
  }
  // The sample must exercise every outcome.
  EXPECT_GT(hits, 100);
  EXPECT_GT(misses, 10);
  EXPECT_GT(initial, 2);
}

TEST(ShapeGeometry, CastsThatCannotMoveOrStartInsideFindNothing) {
  const auto box = MakeBox(Vec3(0.0f), Vec3(1.0f), Quat(1, 0, 0, 0));
  pd::SweepHit hit;
  // The sphere reaches z = -0.5 and so already overlaps the box face at z = -1, yet a cast without
  // length still reports nothing.
  EXPECT_FALSE(pd::Sweep(box, Vec3(0, 0, -1.5f), Vec3(0, 0, 1), 1.0f, 0.0f, hit)) << "zero length";
  EXPECT_FALSE(pd::Sweep(box, Vec3(0.2f, 0, 0), Vec3(0, 0, 1), 0.0f, 5.0f, hit))
      << "ray from inside";
  EXPECT_TRUE(pd::Sweep(box, Vec3(0.2f, 0, 0), Vec3(0, 0, 1), 0.1f, 5.0f, hit))
      << "sphere from inside";
  EXPECT_EQ(hit.distance, 0.0f);
}

TEST(ShapeGeometry, OverlapTestsAtTheBoundary) {
  const Quat none(1, 0, 0, 0);
  const Quat turned = glm::angleAxis(engine::kPi / 4.0f, Vec3(0, 1, 0));
  const glm::mat3 axesNone(1.0f);
  const glm::mat3 axesTurned = glm::mat3_cast(turned);
  const auto unitBox = MakeBox(Vec3(0.0f), Vec3(0.5f), none);
  // The side of this capsule lies at x = 1.5 and its top at y = 1.5. A box centred at x = 1
  // therefore misses with half size 0.49 and hits with 0.51.
  const auto capsule = MakeCapsule(Vec3(2, -1, 0), Vec3(2, 1, 0), 0.5f);
  const auto sphere = MakeSphere(Vec3(0, 2, 0), 1.0f);
  struct Case {
    const char* what;
    const pd::WorldShape* shape;
    Vec3 center;
    Vec3 half;
    const glm::mat3* axes;
    bool overlaps;
  };
  // About 0.707, so the turned box first touches the face at x = 0.5 when its centre is at 1.207;
  // the two cases sit 0.01 to either side.
  const float diag = 0.5f * std::sqrt(2.0f);  // half diagonal of the turned unit box
  const Case cases[] = {
      {"boxes touching faces", &unitBox, Vec3(1.0f, 0, 0), Vec3(0.5f), &axesNone, true},
      {"boxes just apart", &unitBox, Vec3(1.01f, 0, 0), Vec3(0.5f), &axesNone, false},
      {"turned box corner reaches", &unitBox, Vec3(0.5f + diag - 0.01f, 0, 0), Vec3(0.5f),
       &axesTurned, true},
      {"turned box corner short", &unitBox, Vec3(0.5f + diag + 0.01f, 0, 0), Vec3(0.5f),
       &axesTurned, false},
      {"box beside capsule", &capsule, Vec3(1.0f, 0, 0), Vec3(0.49f), &axesNone, false},
      {"box into capsule side", &capsule, Vec3(1.0f, 0.9f, 0), Vec3(0.51f), &axesNone, true},
      {"box near capsule cap", &capsule, Vec3(2.0f, 2.0f, 0), Vec3(0.49f), &axesNone, false},
      {"box onto capsule cap", &capsule, Vec3(2.0f, 2.0f, 0), Vec3(0.51f), &axesNone, true},
      {"box under sphere", &sphere, Vec3(0, 0.5f, 0), Vec3(0.49f), &axesNone, false},
      {"box into sphere", &sphere, Vec3(0, 0.5f, 0), Vec3(0.51f), &axesNone, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(pd::OverlapsBox(*c.shape, c.center, c.half, *c.axes), c.overlaps) << c.what;
  }
  // The centre is 1 away from the capsule's axis, exactly the sum of both radii, and exact contact
  // counts as overlap.
  EXPECT_TRUE(pd::OverlapsSphere(capsule, Vec3(3.0f, 0.5f, 0), 0.5f));
  EXPECT_FALSE(pd::OverlapsSphere(capsule, Vec3(3.0f, 0.5f, 0), 0.49f));
  // The nearest point is on the box edge at (0.5, 0.5, 0), about 0.707 away, so a test against a
  // box merely grown by the radius would wrongly accept the smaller sphere.
  EXPECT_TRUE(pd::OverlapsSphere(unitBox, Vec3(1, 1, 0), std::sqrt(0.5f) + 1e-4f));
  EXPECT_FALSE(pd::OverlapsSphere(unitBox, Vec3(1, 1, 0), std::sqrt(0.5f) - 1e-3f));
}
