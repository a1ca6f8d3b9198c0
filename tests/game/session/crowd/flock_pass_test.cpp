#include <gtest/gtest.h>

#include <cstring>

#include "engine/core/runtime.h"
#include "engine/jobs/parallel.h"
#include "engine/math/random.h"
#include "game/session/crowd/flock_pass.h"
#include "tests/game/session/crowd/literal_crowd_step.h"

using engine::Quat;
using engine::Vec3;

namespace {

bool SameBits(Vec3 a, Vec3 b) { return std::memcmp(&a, &b, sizeof(Vec3)) == 0; }
bool SameBits(Quat a, Quat b) { return std::memcmp(&a, &b, sizeof(Quat)) == 0; }

struct Case {
  const char* name;
  int clones;
  float spread;  // side of the square the clones start in; small means dense
  bool groundForce;
  bool battle;
  int workers;
};

class FlockPassTest : public ::testing::TestWithParam<Case> {
 protected:
  void TearDown() override {
    engine::Runtime::Get().Reset();
    engine::Jobs::SetWorkerCount(0);
  }
};

TEST_P(FlockPassTest, MatchesTheFullScanBitForBit) {
  const Case c = GetParam();
  engine::Jobs::SetWorkerCount(c.workers);
  engine::Random rng(7);
  auto& scene = engine::Runtime::Get().scene();
  std::vector<engine::Transform*> transforms;
  literal::Crowd ref;
  std::vector<Vec3> velocities;
  for (int i = 0; i < c.clones; ++i) {
    auto* g = scene.CreateObject("clone");
    // Some clones share a position exactly, some sit exactly 1.5 apart.
    Vec3 p(rng.Range(0.0f, c.spread), rng.Range(-0.5f, 0.5f), rng.Range(0.0f, c.spread));
    if (i % 17 == 1) p = ref.positions.back();
    if (i % 23 == 2) p = ref.positions.back() + Vec3(1.5f, 0, 0);
    const Quat q = engine::FromEuler({0, rng.Range(0.0f, 360.0f), 0});
    g->transform().SetPositionAndRotation(p, q);
    transforms.push_back(&g->transform());
    ref.positions.push_back(p);
    ref.rotations.push_back(q);
    const Vec3 v(rng.Range(-3.0f, 3.0f), rng.Range(-1.0f, 1.0f), rng.Range(0.0f, 9.0f));
    ref.velocities.push_back(v);
    velocities.push_back(v);
  }

  FlockingJob s;
  s.deltaTime = 1.0f / 60.0f;
  s.controllerPosition = Vec3(c.spread / 2, 1.0f, c.spread + 3.0f);
  s.controllerRotation = engine::FromEuler({0, 10, 0});
  s.playerDisplacementLastFrame = Vec3(0.1f, 0.2f, 0.3f);
  s.groundY = 0.0f;
  s.characterState = c.battle ? CharacterState::Battle : (c.groundForce ? CharacterState::Running : CharacterState::Flying);
  const literal::Leader leader{s.deltaTime, s.controllerPosition, s.controllerRotation, s.playerDisplacementLastFrame, 1.5f,
                               12.0f,       s.groundY,           c.groundForce,        c.battle};

  FlockPass pass;
  for (int frame = 0; frame < 3; ++frame) {
    // Both start from what the transforms hold (they normalise rotations on write).
    pass.Snapshot(transforms);
    ref.positions = pass.positions();
    ref.rotations = pass.rotations();
    literal::Step(ref, leader);
    pass.Steer(s, velocities, transforms);
    for (int i = 0; i < c.clones; ++i) {
      ASSERT_TRUE(SameBits(velocities[i], ref.velocities[i])) << "velocity of clone " << i << " frame " << frame;
      ASSERT_TRUE(SameBits(pass.newPositions()[i], ref.positions[i])) << "position of clone " << i;
      ASSERT_TRUE(SameBits(pass.newRotations()[i], ref.rotations[i])) << "rotation of clone " << i;
    }
    // The transforms got the steered pose; the next snapshot reads it back.
    ASSERT_TRUE(SameBits(transforms[0]->position(), ref.positions[0]));
  }
}

INSTANTIATE_TEST_SUITE_P(Crowds, FlockPassTest,
                         ::testing::Values(Case{"dense_running_serial", 400, 12.0f, true, false, 1},
                                           Case{"dense_running_parallel", 400, 12.0f, true, false, 4},
                                           Case{"sparse_flying_parallel", 600, 80.0f, false, false, 3},
                                           Case{"battle_parallel", 300, 10.0f, true, true, 2},
                                           Case{"single_clone", 1, 1.0f, true, false, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FlockPassEdgeTest, EmptyCrowdDoesNothing) {
  FlockPass pass;
  std::vector<engine::Transform*> none;
  std::vector<Vec3> velocities;
  pass.Snapshot(none);
  pass.Steer(FlockingJob{}, velocities, none);
  EXPECT_TRUE(pass.newPositions().empty());
  EXPECT_EQ(pass.positionSum(), Vec3(0.0f));
}

TEST(FlockPassEdgeTest, NeighboursAtExactlyTheRadiusCount) {
  // Two clones 1.5 apart push each other; 1.51 apart they do not.
  for (float gap : {1.5f, 1.51f}) {
    engine::Runtime::Get().Reset();
    auto& scene = engine::Runtime::Get().scene();
    std::vector<engine::Transform*> t;
    for (float x : {0.0f, gap}) {
      auto* g = scene.CreateObject("c");
      g->transform().setPosition({x, 0, 0});
      t.push_back(&g->transform());
    }
    std::vector<Vec3> v(2, Vec3(0.0f));
    FlockingJob s;
    s.deltaTime = 0.1f;
    s.controllerPosition = Vec3(gap / 2, 0, 0);  // seek pulls them together along x
    s.characterState = CharacterState::Flying;
    FlockPass pass;
    pass.Snapshot(t);
    pass.Steer(s, v, t);
    if (gap == 1.5f) {
      EXPECT_LT(v[0].x, 0.0f) << "separation should beat seek";
    } else {
      EXPECT_GT(v[0].x, 0.0f) << "beyond the radius only seek acts";
    }
  }
  engine::Runtime::Get().Reset();
}

}  // namespace
