// The course path: lengths, points, headings and nearest points along a sampled spline.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/path/course_path.h"
#include "engine/path/spline_path.h"

namespace {

using engine::EndOfPath;
using engine::SplinePath;
using engine::Vec3;

void ExpectNear(Vec3 a, Vec3 b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

// Collinear, evenly spaced points make a straight spline, so every answer is exact.
SplinePath Straight() {
  return SplinePath({{0, 0, 0}, {0, 0, 5}, {0, 0, 10}}, false);
}

TEST(SplinePath, StraightPathAnswersByArcLength) {
  const SplinePath p = Straight();
  EXPECT_NEAR(p.length(), 10.0f, 1e-4f);
  ExpectNear(p.PointAtDistance(0.0f), Vec3(0, 0, 0));
  ExpectNear(p.PointAtDistance(3.25f), Vec3(0, 0, 3.25f));
  ExpectNear(p.DirectionAtDistance(7.0f), Vec3(0, 0, 1));
  ExpectNear(p.RotationAtDistance(7.0f) * Vec3(0, 0, 1), Vec3(0, 0, 1));
  ExpectNear(p.RotationAtDistance(7.0f) * Vec3(0, 1, 0), Vec3(0, 1, 0));
  EXPECT_NEAR(p.ClosestDistanceAlongPath(Vec3(4, 9, 6.5f)), 6.5f, 1e-4f);
  EXPECT_NEAR(p.ClosestDistanceAlongPath(Vec3(0, 0, -3)), 0.0f, 1e-4f);
  EXPECT_NEAR(p.ClosestDistanceAlongPath(Vec3(0, 0, 30)), 10.0f, 1e-4f);
}

TEST(SplinePath, EndRulesMapDistancesPastTheEnds) {
  const SplinePath p = Straight();
  struct Case {
    float d;
    EndOfPath end;
    float z;
  } cases[] = {
      {12.0f, EndOfPath::Loop, 2.0f},    {-1.0f, EndOfPath::Loop, 9.0f},
      {12.0f, EndOfPath::Reverse, 8.0f}, {-1.0f, EndOfPath::Reverse, 1.0f},
      {23.0f, EndOfPath::Reverse, 3.0f}, {12.0f, EndOfPath::Stop, 10.0f},
      {-1.0f, EndOfPath::Stop, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.d);
    EXPECT_NEAR(p.PointAtDistance(c.d, c.end).z, c.z, 1e-4f);
  }
  // Not a number is no distance at all rather than a point nowhere.
  ExpectNear(p.PointAtDistance(std::nanf("")), Vec3(0, 0, 0));
}

TEST(SplinePath, ClosedPathPassesItsPointsAndReturnsToItsStart) {
  const SplinePath p({{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}}, true, 32);
  // A rounded square: longer than the inscribed circle, shorter than the square's 40.
  EXPECT_GT(p.length(), 2.0f * engine::kPi * 5.0f);
  EXPECT_LT(p.length(), 44.0f);
  ExpectNear(p.PointAtDistance(0.0f), Vec3(0, 0, 0));
  ExpectNear(p.PointAtDistance(p.length()), Vec3(0, 0, 0));
  // Each control point lies on the curve.
  for (Vec3 c : {Vec3(10, 0, 0), Vec3(10, 0, 10), Vec3(0, 0, 10)}) {
    ExpectNear(p.PointAtDistance(p.ClosestDistanceAlongPath(c)), c, 1e-3f);
  }
  // The heading is continuous across the seam.
  const Vec3 before = p.DirectionAtDistance(p.length() - 0.01f);
  const Vec3 after = p.DirectionAtDistance(0.01f);
  EXPECT_GT(glm::dot(before, after), 0.99f);
  // Walking the path by its heading stays on it.
  Vec3 pos = p.PointAtDistance(0.0f);
  const float step = 0.05f;
  for (float d = 0.0f; d < p.length(); d += step) pos += p.DirectionAtDistance(d) * step;
  EXPECT_LT(engine::Distance(pos, p.PointAtDistance(0.0f)), 0.5f);
}

TEST(SplinePath, DegeneratePathsAnswerWithoutFaults) {
  const SplinePath empty;
  EXPECT_EQ(empty.length(), 0.0f);
  ExpectNear(empty.PointAtDistance(5.0f), Vec3(0.0f));
  const SplinePath one({{1, 2, 3}, {1, 2, 3}}, false);  // a repeated point is one point
  EXPECT_EQ(one.length(), 0.0f);
  ExpectNear(one.PointAtDistance(4.0f, EndOfPath::Loop), Vec3(1, 2, 3));
  ExpectNear(one.DirectionAtDistance(4.0f), Vec3(0, 0, 1));
  EXPECT_EQ(one.ClosestDistanceAlongPath(Vec3(9, 9, 9)), 0.0f);
  const SplinePath vertical({{0, 0, 0}, {0, 10, 0}}, false);
  const engine::Quat q = vertical.RotationAtDistance(5.0f);
  EXPECT_TRUE(std::isfinite(q.w) && std::isfinite(q.x));
  ExpectNear(q * Vec3(0, 0, 1), Vec3(0, 1, 0));
}

TEST(CoursePath, ReadsItsPointsInWorldSpaceAndFollowsItsObject) {
  engine::Runtime::Get().Reset();
  engine::GameObject* g = engine::Scene::Active().CreateObject("Path");
  auto* path = g->AddComponent<engine::CoursePath>();
  path->points = {{0, 0, 0}, {0, 0, 4}, {0, 0, 8}};
  g->transform().setPosition(Vec3(5, 1, 0));
  ExpectNear(path->PointAtDistance(2.0f), Vec3(5, 1, 2));
  g->transform().setEulerAngles(Vec3(0, 90, 0));  // +z turns to +x
  ExpectNear(path->PointAtDistance(2.0f), Vec3(7, 1, 0));
  ExpectNear(path->DirectionAtDistance(2.0f), Vec3(1, 0, 0));
  path->points.push_back({0, 0, 12});
  EXPECT_NEAR(path->length(), 12.0f, 1e-4f);
  engine::Runtime::Get().Reset();
}

}  // namespace
