#include <cmath>

#include "engine/core/layers.h"
#include "engine/render/debug_lines.h"
#include "game/steering/avoidance.h"
#include "game/steering/edge_evasion.h"
#include "game/steering/obstacle.h"
#include "steering_fixture.h"

using engine::Vec3;

TEST_F(SteeringTest, AvoidanceReflectsTheVelocityOffAWallAhead) {
  // A 2 x 2 block turned 45 degrees: the ray right of its near corner meets the face whose
  // normal is (1, 0, -1) / sqrt 2, and a motion along +z turns to +x.
  Box({0, 0, 5}, {2, 2, 2}, "Wall", {0, 45, 0});
  struct Case {
    const char* what;
    Vec3 position, velocity;
    float distance;
    Vec3 expected;
  };
  const Case cases[] = {
      {"45 degree wall", {0.3f, 0, 0}, {0, 0, 2}, 10, {2, 0, -2}},
      {"wall out of reach", {0.3f, 0, 0}, {0, 0, 2}, 2, {0, 0, 0}},
      {"moving away", {0.3f, 0, 0}, {0, 0, -2}, 10, {0, 0, 0}},
      {"at rest looks nowhere", {0.3f, 0, 0}, {0, 0, 0}, 10, {0, 0, 0}},
      {"head on, back the way it came", {2.707f, 0, 7.707f}, {-1, 0, -1}, 10, {2, 0, 2}},
  };
  for (const Case& c : cases) {
    ExpectVec(Avoidance(c.distance, "Wall").GetForce(At(c.position, c.velocity)), c.expected,
              c.what);
    ExpectVec(Avoidance(c.distance, engine::Layers::GetMask({"Wall"}))
                  .GetForce(At(c.position, c.velocity)),
              c.expected, c.what);
  }
  // Other layers are not looked at.
  ExpectVec(Avoidance(10, "Ground").GetForce(At({0.3f, 0, 0}, {0, 0, 2})), {0, 0, 0}, "layer");
}

TEST_F(SteeringTest, AvoidanceUsesTheFlattenedNormalAsItIs) {
  // A ramp facing -z tilted 45 degrees: N = (0, 0.707, -0.707), N' = (0, 0, -0.707) is not
  // re-normalised, so the reflection only stops the motion instead of reversing it.
  Box({0, 0, 5}, {4, 0.2f, 4}, "Wall", {-45, 0, 0});
  const Vec3 f = Avoidance(10, "Wall").GetForce(At({0, 0.5f, 0}, {0, 0, 2}));
  ExpectVec(f, {0, 0, -2});
}

TEST_F(SteeringTest, ObstacleReflectsAllThreeComponentsScaledByRestitution) {
  Box({0, 0, 5}, {10, 10, 1}, "Obstacle");  // front face normal (0, 0, -1)
  Box({0, -5, 0}, {40, 1, 40}, "Ground");   // top face normal (0, 1, 0)
  const Obstacle wall(10, "Obstacle", 0.5f);
  EXPECT_EQ(wall.yOffset, 0.0f);
  EXPECT_EQ(wall.layerMask, engine::Layers::GetMask({"Obstacle"}));
  // R = (0, 1, -2): (R - V) * 0.5.
  ExpectVec(wall.GetForce(At({0, 0, 0}, {0, 1, 2})), {0, 0, -2}, "wall");
  const Obstacle ground(10, engine::Layers::GetMask({"Ground"}), 2.0f, 1.5f);
  EXPECT_EQ(ground.yOffset, 1.5f);
  ExpectVec(ground.GetForce(At({0, 0, 0}, {1, -1, 0})), {0, 4, 0}, "floor");
  ExpectVec(ground.GetForce(At({0, 0, 0}, {1, 1, 0})), {0, 0, 0}, "no hit");
}

TEST_F(SteeringTest, EdgeEvasionBrakesAtAnEdgeAndDrawsItsProbe) {
  // A platform from x = -5 to 5, its top at y = 0; the agent walks 0.5 above it.
  Box({0, -0.5f, 0}, {10, 1, 10}, "Ground");
  const EdgeEvasion edge(2, "Ground");
  struct Case {
    const char* what;
    Vec3 position, velocity, expected;
  };
  const Case cases[] = {
      {"ground ahead", {0, 0.5f, 0}, {3, 0, 0}, {0, 0, 0}},
      {"edge ahead", {4.8f, 0.5f, 0}, {3, 1, 4}, {-3, 0, -4}},
      {"walking back from the edge", {4.8f, 0.5f, 0}, {-3, 0, 0}, {0, 0, 0}},
      // At rest the probe goes straight down and finds the platform.
      {"at rest on the edge", {4.9f, 0.5f, 0}, {0, 0, 0}, {0, 0, 0}},
      {"off the platform", {6, 0.5f, 0}, {0, 0, 0.5f}, {0, 0, -0.5f}},
  };
  for (const Case& c : cases)
    ExpectVec(edge.GetForce(At(c.position, c.velocity)), c.expected, c.what);

  // One red line per call, from the agent along the probe, `distance` long.
  const auto& lines = engine::DebugLines::lines();
  ASSERT_EQ(lines.size(), std::size(cases));
  const float s = 2.0f / std::sqrt(2.0f);
  ExpectVec(lines[0].from, {0, 0.5f, 0});
  ExpectVec(lines[0].to, {s, 0.5f - s, 0}, "forward and 45 degrees down");
  ExpectVec(lines[3].to, {4.9f, -1.5f, 0}, "straight down at rest");
  for (const auto& l : lines) EXPECT_EQ(l.color, engine::Vec4(1, 0, 0, 1));
}
