// Counts every operator new of this test binary, to show that steady-state frames of the
// crowd pass allocate nothing (bench/crowd reports the same for malloc as a whole).
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/jobs/parallel.h"
#include "engine/math/random.h"
#include "game/session/crowd/flock_pass.h"
#include "tests/support/allocation_counter.h"

using allocation_counter::allocations;
using allocation_counter::counting;

namespace {

using engine::Vec3;

TEST(FlockPassAllocationTest, SteadyFramesAllocateNothing) {
  engine::Runtime::Get().Reset();
  engine::Jobs::SetWorkerCount(2);
  auto& scene = engine::Runtime::Get().scene();
  engine::Random rng(4);
  engine::GameObject* pool = scene.CreateObject("Pool");
  // A large crowd and a small one share the pass, as the crowd step runs them.
  std::vector<engine::Transform*> crowds[2];
  std::vector<Vec3> velocities[2];
  for (int c = 0; c < 2; ++c) {
    for (int i = 0; i < (c ? 150 : 3000); ++i) {
      auto* g = scene.CreateObject("clone", &pool->transform());
      scene.CreateObject("hand", &g->transform());
      g->transform().setPosition(Vec3(rng.Range(0.0f, 60.0f), 0.0f, rng.Range(0.0f, 60.0f)) +
                                 Vec3(100.0f * c, 0, 0));
      crowds[c].push_back(&g->transform());
      velocities[c].push_back(Vec3(0.0f));
    }
  }
  FlockPass pass;
  FlockingJob s;
  s.controllerPosition = Vec3(30.0f, 0.0f, 70.0f);
  s.characterState = CharacterState::Running;
  s.groundY = 0.0f;
  auto frame = [&](int f) {
    s.deltaTime = 1.0f / (60.0f + static_cast<float>(f % 3));  // as a windowed game's wavers
    s.characterState = f % 5 == 4 ? CharacterState::Battle : CharacterState::Running;
    for (int c = 0; c < 2; ++c) {
      pass.Snapshot(crowds[c]);
      pass.Steer(s, velocities[c], crowds[c]);
    }
  };
  for (int f = 0; f < 5; ++f) frame(f);
  allocations = 0;
  counting = true;
  for (int f = 5; f < 25; ++f) frame(f);
  counting = false;
  EXPECT_EQ(allocations.load(), 0) << "heap allocations in 20 steady frames";
  engine::Jobs::SetWorkerCount(0);
  engine::Runtime::Get().Reset();
}

}  // namespace
