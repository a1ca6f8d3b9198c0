#include <cmath>

#include "engine/core/layers.h"
#include "game/steering/alignment.h"
#include "game/steering/blocking.h"
#include "game/steering/cohesion.h"
#include "game/steering/separation.h"
#include "steering_fixture.h"

using engine::Vec3;

TEST_F(SteeringTest, NeighbourBehavioursWithNobodyAround) {
  Ball({0.5f, 0, 0}, "Enemy");  // near, but on another layer
  const Agent agent = At({0, 0, 0}, {2, 0, -1});
  ExpectVec(Cohesion(3, "Boxes").GetForce(agent), {0, 0, 0}, "cohesion");
  ExpectVec(Separation(3, "Boxes").GetForce(agent), {0, 0, 0}, "separation");
  ExpectVec(Alignment(3, "Boxes").GetForce(agent), {0, 0, 0}, "alignment");
  ExpectVec(Blocking(3, "Boxes").GetForce(agent), {-2, 0, 1}, "blocking");
  // An unknown layer name gives an empty mask.
  EXPECT_EQ(Cohesion(3, "No Such Layer").layerMask, 0u);
  EXPECT_EQ(Cohesion(3, "Boxes").layerMask, engine::Layers::GetMask({"Boxes"}));
}

TEST_F(SteeringTest, CohesionAndSeparationAverageTheNeighboursInThePlane) {
  Ball({2, 5, 0}, "Boxes", 0.25f);  // the height of a neighbour does not count
  Ball({0, 0, 2}, "Boxes", 0.25f);
  Ball({-9, 0, 0}, "Boxes", 0.25f);  // out of reach
  const Agent agent = At({0, 4, 0}, {3, 3, 3});
  // Both reach the sphere of radius 5 around (0, 4, 0)? (2,5,0) yes; (0,0,2) at 4.47 yes.
  const float s = 1.0f / std::sqrt(2.0f);
  ExpectVec(Cohesion(5, "Boxes").GetForce(agent), {s, 0, s}, "cohesion");
  ExpectVec(Separation(5, "Boxes").GetForce(agent), {-1, 0, -1}, "separation");
  const std::uint32_t mask = engine::Layers::GetMask({"Boxes"});
  ExpectVec(Cohesion(5, mask).GetForce(agent), {s, 0, s}, "cohesion by mask");
  ExpectVec(Separation(5, mask).GetForce(agent), {-1, 0, -1}, "separation by mask");
}

TEST_F(SteeringTest, TheAgentsOwnColliderCountsAsANeighbour) {
  Ball({0, 0, 0}, "Boxes");  // the agent's own
  Ball({4, 0, 0}, "Boxes");
  const Agent agent = At({0, 0, 0}, {0, 0, 1});
  ExpectVec(Separation(5, "Boxes").GetForce(agent), {-2, 0, 0}, "separation halves");
  ExpectVec(Cohesion(5, "Boxes").GetForce(agent), {1, 0, 0}, "cohesion still a unit vector");
  // Its own collider alone: the mean is the agent itself, too short to normalise.
  const Agent alone = At({0, 0, -3}, {0, 0, 1});
  Ball({0, 0, -3}, "Enemy");
  ExpectVec(Cohesion(0.5f, "Enemy").GetForce(alone), {0, 0, 0}, "cohesion on itself");
  // Its own collider straight under it gives no direction to block.
  ExpectVec(Blocking(0.5f, "Enemy").GetForce(alone), {0, 0, -1}, "blocking on itself");
}

TEST_F(SteeringTest, AlignmentFollowsTheNeighboursMeanHeading) {
  Ball({1, 0, 0}, "Boxes", 0.25f, {0, 90, 0});   // facing +x
  Ball({-1, 0, 0}, "Boxes", 0.25f, {0, 0, 0});   // facing +z
  Ball({0, 0, 1}, "Boxes", 0.25f, {-60, 0, 0});  // pitched up: only its flat part counts
  const Agent agent = At({0, 0, 0});
  const Vec3 f = Alignment(3, "Boxes").GetForce(agent);
  const Vec3 expected = engine::SafeNormalize(Vec3(1.0f, 0, 1.0f + 0.5f));
  ExpectVec(f, expected);
  // Neighbours facing opposite ways cancel out to nothing.
  Fresh();
  Ball({1, 0, 0}, "Boxes", 0.25f, {0, 90, 0});
  Ball({-1, 0, 0}, "Boxes", 0.25f, {0, 270, 0});
  ExpectVec(Alignment(3, "Boxes").GetForce(agent), {0, 0, 0}, "opposed");
}

TEST_F(SteeringTest, BlockingCancelsTheMotionTowardEachNeighbour) {
  struct Case {
    const char* what;
    Vec3 neighbour, velocity, expected;
  };
  const Case cases[] = {
      // D = (0,0,1), a = 3: S = (0,0,-3), minus V.
      {"straight ahead", {0, 0, 2}, {0, 0, 3}, {0, 0, -6}},
      {"beside", {2, 0, 0}, {0, 0, 3}, {0, 0, -3}},
      {"behind", {0, 0, -2}, {0, 0, 3}, {0, 0, -6}},
      // D = (0.6, 0, 0.8), a = 0.8 * 5 = 4: S = (-2.4, 0, -3.2).
      {"at an angle", {3, 0, 4}, {0, 0, 5}, {-2.4f, 0, -8.2f}},
      // A neighbour above: D = (0,1,0), a uses V.y, S has no plane part.
      {"above", {0, 2, 0}, {1, 4, 0}, {-1, 0, 0}},
  };
  for (const Case& c : cases) {
    Fresh();
    Ball(c.neighbour, "Obstacle", 0.25f);
    ExpectVec(Blocking(6, "Obstacle").GetForce(At({0, 0, 0}, c.velocity)), c.expected, c.what);
  }
}
