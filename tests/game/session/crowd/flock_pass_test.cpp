#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <limits>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/jobs/parallel.h"
#include "engine/math/random.h"
#include "game/session/crowd/flock_pass.h"
#include "tests/game/session/crowd/literal_crowd_step.h"

using engine::Quat;
using engine::Vec3;

namespace {

// Bit for bit, except that any NaN equals any NaN: which operand's payload and sign a NaN
// result carries depends on the operand order the compiler picks, not on the algorithm.
bool SameBits(float a, float b) {
  if (std::isnan(a) && std::isnan(b)) return true;
  return std::memcmp(&a, &b, sizeof(float)) == 0;
}
bool SameBits(Vec3 a, Vec3 b) {
  return SameBits(a.x, b.x) && SameBits(a.y, b.y) && SameBits(a.z, b.z);
}
bool SameBits(Quat a, Quat b) {
  return SameBits(a.x, b.x) && SameBits(a.y, b.y) && SameBits(a.z, b.z) && SameBits(a.w, b.w);
}

struct Case {
  const char* name;
  int clones;
  float spread;  // side of the square the clones start in; small means dense
  bool groundForce;
  bool battle;
  int workers;
  float underside = -std::numeric_limits<float>::infinity();  // of the ground under the leader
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
  s.groundUnderside = c.underside;
  s.characterState = c.battle ? CharacterState::Battle
                              : (c.groundForce ? CharacterState::Running : CharacterState::Flying);
  const literal::Leader leader{s.deltaTime,
                               s.controllerPosition,
                               s.controllerRotation,
                               s.playerDisplacementLastFrame,
                               1.5f,
                               12.0f,
                               s.groundY,
                               c.groundForce,
                               c.battle,
                               c.underside};

  FlockPass pass;
  for (int frame = 0; frame < 3; ++frame) {
    // Both start from what the transforms hold (they normalise rotations on write).
    pass.Snapshot(transforms);
    ref.positions = pass.positions();
    ref.rotations = pass.rotations();
    literal::Step(ref, leader);
    pass.Steer(s, velocities, transforms);
    for (int i = 0; i < c.clones; ++i) {
      ASSERT_TRUE(SameBits(velocities[i], ref.velocities[i]))
          << "velocity of clone " << i << " frame " << frame;
      ASSERT_TRUE(SameBits(pass.newPositions()[i], ref.positions[i])) << "position of clone " << i;
      ASSERT_TRUE(SameBits(pass.newRotations()[i], ref.rotations[i])) << "rotation of clone " << i;
    }
    // The transforms got the steered pose; the next snapshot reads it back.
    ASSERT_TRUE(SameBits(transforms[0]->position(), ref.positions[0]));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Crowds, FlockPassTest,
    ::testing::Values(Case{"dense_running_serial", 400, 12.0f, true, false, 1},
                      Case{"dense_running_parallel", 400, 12.0f, true, false, 4},
                      Case{"sparse_flying_parallel", 600, 80.0f, false, false, 3},
                      Case{"battle_parallel", 300, 10.0f, true, true, 2},
                      Case{"single_clone", 1, 1.0f, true, false, 2},
                      // About half the clones start below the underside.
                      Case{"running_over_an_underside", 400, 12.0f, true, false, 3, 0.0f}),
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

TEST(FlockPassEdgeTest, ClonesBeneathTheGroundSinkAndTheOthersRiseToIt) {
  // Ground top 0, underside -3, under a running leader far ahead: a clone at -5 is beneath
  // the platform and sinks; one at -1 (inside the slab, over the underside) rises to the top.
  engine::Runtime::Get().Reset();
  auto& scene = engine::Runtime::Get().scene();
  std::vector<engine::Transform*> t;
  for (float y : {-5.0f, -1.0f}) {
    auto* g = scene.CreateObject("c");
    g->transform().setPosition({y * 4.0f, y, 0});  // far enough apart not to push each other
    t.push_back(&g->transform());
  }
  std::vector<Vec3> velocities(2, Vec3(0.0f));
  FlockingJob job;
  job.deltaTime = 1.0f / 60.0f;
  job.controllerPosition = Vec3(0, 0, 100);
  job.groundY = 0.0f;
  job.groundUnderside = -3.0f;
  job.characterState = CharacterState::Running;
  FlockPass pass;
  for (int frame = 0; frame < 10; ++frame) {
    pass.Snapshot(t);
    pass.Steer(job, velocities, t);
  }
  EXPECT_LT(velocities[0].y, -1.0f);
  EXPECT_LT(t[0]->position().y, -5.0f);
  EXPECT_GT(velocities[1].y, 1.0f);
  EXPECT_GT(t[1]->position().y, -1.0f);
  engine::Runtime::Get().Reset();
}

TEST(FlockPassEdgeTest, ClonesCarriedDownOntoTheGroundStopOnItsTop) {
  // A leader landing carries its clones down by a unit; from 0.3 over the top they stop on
  // it, also in flight, unless there is no ground under the leader.
  for (const bool ground : {true, false}) {
    SCOPED_TRACE(ground);
    engine::Runtime::Get().Reset();
    auto* g = engine::Runtime::Get().scene().CreateObject("c");
    g->transform().setPosition({0, 0.3f, 0});
    std::vector<engine::Transform*> t{&g->transform()};
    std::vector<Vec3> velocities(1, Vec3(0.0f));
    FlockingJob job;
    job.deltaTime = 1.0f / 60.0f;
    job.controllerPosition = Vec3(0, 0.3f, 0);
    job.playerDisplacementLastFrame = Vec3(0, -1, 0);
    job.groundY = ground ? 0.0f : -15.0f;
    if (ground) job.groundUnderside = -3.0f;
    job.characterState = CharacterState::Flying;
    FlockPass pass;
    pass.Snapshot(t);
    pass.Steer(job, velocities, t);
    if (ground) {
      EXPECT_EQ(t[0]->position().y, 0.0f);
    } else {
      EXPECT_NEAR(t[0]->position().y, -0.7f, 1e-5f);
    }
  }
  engine::Runtime::Get().Reset();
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

// A crowd as the game holds it: clones under one parent (the object pool), each with a child,
// so the pass writes through the parent's inverse and marks children dirty.
struct PooledCrowd {
  engine::GameObject* pool = nullptr;
  std::vector<engine::Transform*> transforms;
  std::vector<Vec3> velocities;
};

PooledCrowd MakePooledCrowd(int n, float spread, Vec3 centre, std::uint64_t seed,
                            engine::Transform* poolParent) {
  engine::Random rng(seed);
  auto& scene = engine::Runtime::Get().scene();
  PooledCrowd c;
  c.pool = scene.CreateObject("Pool", poolParent);
  c.pool->transform().setLocalPosition({3.0f, -1.0f, 7.0f});
  c.pool->transform().setLocalRotation(engine::FromEuler({0, 33, 0}));
  c.pool->transform().setLocalScale({1.0f, 1.0f, 1.0f});
  for (int i = 0; i < n; ++i) {
    auto* g = scene.CreateObject("clone", &c.pool->transform());
    scene.CreateObject("hand", &g->transform());
    g->transform().SetPositionAndRotation(
        centre + Vec3(rng.Range(0.0f, spread), rng.Range(-0.3f, 0.3f), rng.Range(0.0f, spread)),
        engine::FromEuler({0, rng.Range(0.0f, 360.0f), 0}));
    c.transforms.push_back(&g->transform());
    c.velocities.push_back(
        Vec3(rng.Range(-3.0f, 3.0f), rng.Range(-1.0f, 1.0f), rng.Range(0.0f, 9.0f)));
  }
  return c;
}

// Steps the crowd with `pass` and checks every output against the literal full scan on the
// same snapshot, and the transforms against SetPositionAndRotation of the same pose.
void StepAndCompare(FlockPass& pass, PooledCrowd& c, const FlockingJob& s, const char* what) {
  pass.Snapshot(c.transforms);
  literal::Crowd ref{pass.positions(), pass.rotations(), c.velocities};
  const bool battle = s.characterState == CharacterState::Battle;
  const bool ground = battle || s.characterState == CharacterState::Running ||
                      s.characterState == CharacterState::Idle;
  const literal::Leader leader{s.deltaTime,
                               s.controllerPosition,
                               s.controllerRotation,
                               s.playerDisplacementLastFrame,
                               s.neighborDist,
                               s.speed,
                               s.groundY,
                               ground,
                               battle};
  literal::Step(ref, leader);
  pass.Steer(s, c.velocities, c.transforms);
  auto& scene = engine::Runtime::Get().scene();
  engine::GameObject* twin = scene.CreateObject("twin", c.pool->transform().parent());
  twin->transform().setLocalPosition(c.pool->transform().localPosition());
  twin->transform().setLocalRotation(c.pool->transform().localRotation());
  engine::GameObject* probe = scene.CreateObject("probe", &twin->transform());
  for (std::size_t i = 0; i < c.transforms.size(); ++i) {
    ASSERT_TRUE(SameBits(c.velocities[i], ref.velocities[i]))
        << what << ": velocity of clone " << i;
    ASSERT_TRUE(SameBits(pass.newPositions()[i], ref.positions[i]))
        << what << ": position of clone " << i;
    ASSERT_TRUE(SameBits(pass.newRotations()[i], ref.rotations[i]))
        << what << ": rotation of clone " << i;
    probe->transform().SetPositionAndRotation(ref.positions[i], ref.rotations[i]);
    ASSERT_TRUE(SameBits(c.transforms[i]->localPosition(), probe->transform().localPosition()))
        << what << " " << i;
    ASSERT_TRUE(SameBits(c.transforms[i]->localRotation(), probe->transform().localRotation()))
        << what << " " << i;
  }
  engine::GameObject::Destroy(twin);
}

TEST(FlockPassGameTest, PooledCrowdsSharingOnePassMatchTheFullScan) {
  // As the crowd step runs it: one pass for a large and a small crowd each frame, the frame
  // time changing between frames (so the kept noise must be dropped) and crowds of a size
  // the previous one did not reach (so it must be extended).
  for (int workers : {1, 3}) {
    engine::Runtime::Get().Reset();
    engine::Jobs::SetWorkerCount(workers);
    auto& scene = engine::Runtime::Get().scene();
    engine::GameObject* level = scene.CreateObject("Level");
    level->transform().setLocalPosition({-5.0f, 2.0f, 1.0f});
    level->transform().setLocalScale({2.0f, 2.0f, 2.0f});
    PooledCrowd big = MakePooledCrowd(700, 20.0f, Vec3(0.0f), 11, &level->transform());
    PooledCrowd small = MakePooledCrowd(90, 5.0f, Vec3(40.0f, 0.0f, 0.0f), 12, nullptr);
    FlockPass pass;
    FlockingJob s;
    s.controllerRotation = engine::FromEuler({0, -20, 0});
    s.groundY = 0.5f;
    const CharacterState states[] = {CharacterState::Running, CharacterState::Swinging,
                                     CharacterState::Battle, CharacterState::Idle};
    for (int frame = 0; frame < 4; ++frame) {
      // The level moves under the big crowd, so the parent its clones share has a stale world
      // matrix when the pass starts: workers must find it refreshed, not refresh it at once.
      level->transform().setLocalPosition({-5.0f + 0.25f * static_cast<float>(frame), 2.0f, 1.0f});
      s.deltaTime = frame < 2 ? 1.0f / 60.0f : 1.0f / (55.0f + static_cast<float>(frame));
      s.characterState = states[frame];
      s.controllerPosition = Vec3(10.0f, 1.0f, 25.0f + static_cast<float>(frame));
      s.playerDisplacementLastFrame = Vec3(0.0f, 0.0f, 0.2f);
      ASSERT_NO_FATAL_FAILURE(StepAndCompare(pass, small, s, "small"));
      s.playerDisplacementLastFrame = Vec3(0.0f);
      ASSERT_NO_FATAL_FAILURE(StepAndCompare(pass, big, s, "big"));
    }
  }
  engine::Jobs::SetWorkerCount(0);
  engine::Runtime::Get().Reset();
}

TEST(FlockPassGameTest, SnapshotSeesEveryChangeMadeBetweenFrames) {
  // After a frame every world pose is cached and read as it is; whatever was moved, re-parented
  // or had its parent moved since must be read fresh, the rest untouched beside it.
  struct Change {
    const char* name;
    void (*apply)(PooledCrowd&, engine::GameObject* other);
  };
  const Change changes[] = {
      {"nothing", [](PooledCrowd&, engine::GameObject*) {}},
      {"one clone moved",
       [](PooledCrowd& c, engine::GameObject*) {
         c.transforms[5]->setPosition({9, 1, 2});
       }},
      {"every third clone turned",
       [](PooledCrowd& c, engine::GameObject*) {
         for (std::size_t i = 0; i < c.transforms.size(); i += 3)
           c.transforms[i]->setRotation(engine::FromEuler({0, 77, 0}));
       }},
      {"the pool moved",
       [](PooledCrowd& c, engine::GameObject*) {
         c.pool->transform().setLocalPosition({-4.0f, 0.5f, 2.0f});
       }},
      {"a clone moved under another parent",
       [](PooledCrowd& c, engine::GameObject* other) {
         c.transforms[300]->SetParent(&other->transform(), false);
       }},
  };
  for (const Change& change : changes) {
    SCOPED_TRACE(change.name);
    engine::Runtime::Get().Reset();
    engine::Jobs::SetWorkerCount(2);
    PooledCrowd c = MakePooledCrowd(700, 20.0f, Vec3(0.0f), 31, nullptr);
    engine::GameObject* other = engine::Runtime::Get().scene().CreateObject("Other");
    other->transform().setLocalPosition({1.0f, 2.0f, 3.0f});
    other->transform().setLocalRotation(engine::FromEuler({0, -50, 0}));
    FlockPass pass;
    FlockingJob s;
    s.deltaTime = 1.0f / 60.0f;
    s.controllerPosition = Vec3(10.0f, 0.0f, 25.0f);
    s.characterState = CharacterState::Running;
    pass.Snapshot(c.transforms);
    pass.Steer(s, c.velocities, c.transforms);
    change.apply(c, other);
    pass.Snapshot(c.transforms);
    Vec3 sum(0.0f);
    for (std::size_t i = 0; i < c.transforms.size(); ++i) {
      ASSERT_TRUE(SameBits(pass.positions()[i], c.transforms[i]->position())) << i;
      ASSERT_TRUE(SameBits(pass.rotations()[i], c.transforms[i]->rotation())) << i;
      sum = sum + c.transforms[i]->position();
    }
    EXPECT_TRUE(SameBits(pass.positionSum(), sum));
  }
  engine::Jobs::SetWorkerCount(0);
  engine::Runtime::Get().Reset();
}

TEST(FlockPassGameTest, SteeringCopiesVelocitiesAndFindsTheLowestWorldHeight) {
  // The copies get exactly the steered velocities, and the lowest height is that of the
  // refreshed world poses (under a moved, scaled pool), a clone at NaN never the lowest.
  engine::Runtime::Get().Reset();
  engine::Jobs::SetWorkerCount(3);
  PooledCrowd c = MakePooledCrowd(900, 30.0f, Vec3(0.0f), 41, nullptr);
  c.pool->transform().setLocalScale({1.0f, 2.0f, 1.0f});
  c.transforms[123]->setPosition({0.0f, std::nanf(""), 0.0f});
  std::vector<Vec3> copies(c.transforms.size(), Vec3(-99.0f));
  std::vector<Vec3*> slots;
  for (Vec3& v : copies) slots.push_back(&v);
  FlockPass pass;
  FlockingJob s;
  s.deltaTime = 1.0f / 60.0f;
  s.controllerPosition = Vec3(10.0f, 0.0f, 25.0f);
  s.characterState = CharacterState::Flying;
  for (int frame = 0; frame < 2; ++frame) {
    pass.Snapshot(c.transforms);
    pass.Steer(s, c.velocities, c.transforms, slots.data());
    float lowest = std::numeric_limits<float>::infinity();
    for (std::size_t i = 0; i < c.transforms.size(); ++i) {
      ASSERT_TRUE(SameBits(copies[i], c.velocities[i])) << i;
      lowest = std::min(lowest, c.transforms[i]->position().y);
    }
    EXPECT_FALSE(std::isnan(pass.lowestWorldY()));
    EXPECT_EQ(pass.lowestWorldY(), lowest);
  }
  std::vector<engine::Transform*> none;
  std::vector<Vec3> noVelocities;
  pass.Snapshot(none);
  pass.Steer(s, noVelocities, none);
  EXPECT_EQ(pass.lowestWorldY(), std::numeric_limits<float>::infinity());
  engine::Jobs::SetWorkerCount(0);
  engine::Runtime::Get().Reset();
}

TEST(FlockPassGameTest, ClumpsAndStraysMatchTheFullScan) {
  // A freshly spawned clump where every clone has hundreds of neighbours (more than a query
  // holds, so the buffer-free path runs), beside clones at non-finite or enormous
  // coordinates, which must neither crash the grid nor disturb anyone else's result.
  engine::Runtime::Get().Reset();
  engine::Jobs::SetWorkerCount(2);
  PooledCrowd c = MakePooledCrowd(400, 0.8f, Vec3(0.0f), 21, nullptr);
  const float inf = std::numeric_limits<float>::infinity();
  const Vec3 strays[] = {Vec3(std::nanf(""), 0, 0), Vec3(inf, 0, 0),       Vec3(0, 0, -inf),
                         Vec3(3e30f, 0, 3e30f),     Vec3(3e30f, 0, 3e30f), Vec3(-2e30f, 1, 5),
                         Vec3(1e7f, 0, -1e7f)};
  for (std::size_t k = 0; k < std::size(strays); ++k)
    c.transforms[40 * k + 3]->setPosition(strays[k]);
  FlockPass pass;
  FlockingJob s;
  s.deltaTime = 1.0f / 60.0f;
  s.controllerPosition = Vec3(0.4f, 0.0f, 6.0f);
  s.characterState = CharacterState::Running;
  s.groundY = 0.0f;
  for (int frame = 0; frame < 2; ++frame)
    ASSERT_NO_FATAL_FAILURE(StepAndCompare(pass, c, s, "clump"));
  engine::Jobs::SetWorkerCount(0);
  engine::Runtime::Get().Reset();
}

TEST(FlockPassGameTest, SignedZerosMatchTheFullScan) {
  // Clones standing on x = +0 and x = -0 with no sideways speed, a leader at x = -0: sums of
  // zeros keep or lose their sign depending on exactly which operations run, and the pass
  // must run the full scan's.
  engine::Runtime::Get().Reset();
  auto& scene = engine::Runtime::Get().scene();
  PooledCrowd c;
  c.pool = scene.CreateObject("Pool");
  for (int i = 0; i < 24; ++i) {
    auto* g = scene.CreateObject("clone", &c.pool->transform());
    g->transform().setLocalPosition(
        Vec3(i % 2 ? -0.0f : 0.0f, i % 3 ? 0.0f : -0.0f, 3.0f * static_cast<float>(i)));
    c.transforms.push_back(&g->transform());
    c.velocities.push_back(Vec3(i % 4 ? -0.0f : 0.0f, 0.0f, -0.0f));
  }
  FlockPass pass;
  FlockingJob s;
  s.deltaTime = 1.0f / 60.0f;
  s.controllerPosition = Vec3(-0.0f, -0.0f, 30.0f);
  s.playerDisplacementLastFrame = Vec3(-0.0f);
  for (CharacterState state : {CharacterState::Flying, CharacterState::Running}) {
    s.characterState = state;
    s.groundY = -0.0f;
    ASSERT_NO_FATAL_FAILURE(StepAndCompare(pass, c, s, "signed zeros"));
  }
  engine::Runtime::Get().Reset();
}

}  // namespace
