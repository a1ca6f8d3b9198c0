#include <cmath>

#include "engine/math/random.h"
#include "game/steering/arrive.h"
#include "game/steering/seek.h"
#include "game/steering/wander.h"
#include "steering_fixture.h"

using engine::Vec3;

TEST_F(SteeringTest, ArriveSlowsByTheSquaredDistanceInsideItsRadius) {
  struct Case {
    const char* what;
    Vec3 target, position, velocity;
    float radius;
    Vec3 expected;
  };
  const Case cases[] = {
      {"at rest on the target", {3, 0, 3}, {3, 0, 3}, {0, 0, 0}, 4, {0, 0, 0}},
      // R^2 = radiusSq / 4: a quarter of the offset.
      {"at rest halfway inside", {2, 0, 0}, {0, 0, 0}, {0, 0, 0}, 4, {0.5f, 0, 0}},
      {"moving, halfway inside", {0, 0, 2}, {0, 0, 0}, {1, 7, 1}, 4, {-0.25f, 0, 0.25f}},
      {"outside the radius", {10, 0, 0}, {0, 0, 0}, {1, 0, -1}, 4, {9, 0, 1}},
      // The height counts toward the distance but never in the force.
      {"height counts in R^2", {0, 3, 0}, {0, 0, 1}, {0, 0, 0}, 5, {0, 0, -0.4f}},
      {"zero radius never slows", {0, 0, 0.1f}, {0, 0, 0}, {0, 0, 0}, 0, {0, 0, 0.1f}},
  };
  for (const Case& c : cases) {
    Agent target = At(c.target);
    const Arrive arrive(&target, c.radius);
    EXPECT_FLOAT_EQ(arrive.radiusSq, c.radius * c.radius);
    ExpectVec(arrive.GetForce(At(c.position, c.velocity)), c.expected, c.what);
  }
}

TEST_F(SteeringTest, SeekAimsAGapBehindTheTargetLedAlongItsMotion) {
  struct Case {
    const char* what;
    Vec3 targetPos, targetVel;
    float gap, lookAhead;
    Vec3 position, velocity;
    Vec3 expected;
  };
  const Case cases[] = {
      // No lead direction at rest: the point sought is the target itself.
      {"target at rest", {5, 1, 5}, {0, 0, 0}, 2, 3, {1, 0, 1}, {0, 0, 0}, {4, 0, 4}},
      // G = (10,0,0) - (0,0,1) * 1 + 2 * (0,0,2) = (10, 0, 3).
      {"moving target", {10, 0, 0}, {0, 0, 2}, 1, 2, {1, 0, 1}, {1, 5, 0}, {8, 0, 2}},
      // The gap is along the unit velocity, whatever the speed.
      {"fast target", {0, 0, 0}, {30, 0, 40}, 5, 0, {0, 0, 0}, {0, 0, 0}, {-3, 0, -4}},
  };
  for (const Case& c : cases) {
    Agent target(c.targetPos, c.targetVel, Vec3(0));
    const Seek seek(&target, c.gap, c.lookAhead);
    EXPECT_FLOAT_EQ(seek.lookAheadTime, c.lookAhead);
    ExpectVec(seek.GetForce(At(c.position, c.velocity)), c.expected, c.what);
  }
}

TEST_F(SteeringTest, WanderPicksAPointOnItsCircleAndRepeatsWithTheSeed) {
  const Wander wander(2.0f, 3.0f);
  const Agent agent = At({4, 1, -2}, {1, 0.5f, 2});
  // Force = V * (lookAhead - 1) + (r cos t, 0, r sin t).
  const Vec3 drift = agent.velocity * 2.0f;
  engine::Random::Global().Seed(17);
  std::vector<Vec3> first;
  for (int i = 0; i < 20; ++i) {
    const Vec3 f = wander.GetForce(agent);
    EXPECT_NEAR(f.y, 0.5f * 2.0f, 1e-5f);
    const Vec3 onCircle = f - drift;
    EXPECT_NEAR(std::hypot(onCircle.x, onCircle.z), 2.0f, 1e-4f);
    first.push_back(f);
  }
  EXPECT_NE(first[0], first[1]);  // a fresh angle every call
  engine::Random::Global().Seed(17);
  for (const Vec3& f : first) EXPECT_EQ(wander.GetForce(agent), f);
}
