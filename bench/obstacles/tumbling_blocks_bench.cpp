// Physics time of a frame right after 20 walls of 3 x 3 blocks were knocked loose: 180
// tumbling bodies on one ground box, in the game's world (fixed 1/60 s steps).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "game/views/obstacles/obstacle_block_collider.h"
#include "game/views/obstacles/obstacle_view_controller.h"

namespace {

constexpr int kObstacles = 20;
constexpr int kStepsPerLoose = 30;  // half a second of tumbling after each knock

// Gives every wall a root with a body of its own plus nine block bodies, so 20 × 10 = 200 bodies
// are created, 180 of them blocks.
std::vector<ObstacleViewController*> BuildCourse() {
  engine::Scene& scene = engine::Scene::Active();
  engine::GameObject* ground = scene.CreateObject("Ground");
  // Centred at y -1.5 and 3 high, the box has its top at y 0. In z it spans -30 to 230, while the
  // walls stand from 0 to 190.
  ground->transform().setPosition({0.0f, -1.5f, 100.0f});
  ground->AddComponent<engine::BoxCollider>()->setSize({16.0f, 3.0f, 260.0f});
  std::vector<ObstacleViewController*> walls;
  for (int i = 0; i < kObstacles; ++i) {
    engine::GameObject* root = scene.CreateInactiveObject("Obstacle" + std::to_string(i));
    auto* view = root->AddComponent<ObstacleViewController>();
    root->AddComponent<engine::RigidBody>();
    for (int b = 0; b < 9; ++b) {
      engine::GameObject* block = scene.CreateObject("Block", &root->transform());
      block->AddComponent<engine::BoxCollider>();
      block->AddComponent<engine::RigidBody>();
      block->AddComponent<ObstacleBlockCollider>();
    }
    view->Link();
    root->transform().setPosition(
        {(i % 2 == 0) ? -4.0f : 4.0f, 1.0f, 10.0f * static_cast<float>(i)});
    view->Show();
    walls.push_back(view);
  }
  return walls;
}

// Lays every wall out again, kinematic, then knocks every block loose as a runner would.
void KnockLoose(const std::vector<ObstacleViewController*>& walls) {
  for (ObstacleViewController* wall : walls) {
    wall->gameObject().SetActive(false);
    wall->Link();
    wall->Show();
    wall->EnablePhysics();
    // Comes after EnablePhysics so that this setting is the last one made on the root's body.
    wall->rigidbody->setIsKinematic(true);
    // Half a unit above the root and one unit before it in z: wall 0 at (-4, 1, 0) is hit from
    // (-4, 1.5, -1).
    const engine::Vec3 hit = wall->transform().position() + engine::Vec3(0.0f, 0.5f, -1.0f);
    for (int b = 0; b < wall->transform().childCount(); ++b) {
      // The result is used unchecked, so every direct child of a wall must carry a RigidBody.
      auto* rb = wall->transform().GetChild(b)->gameObject().GetComponent<engine::RigidBody>();
      rb->AddExplosionForce(ObstacleBlockCollider::kExplosionForce * 40.0f, hit, 4.0f);
    }
  }
}

void BM_TumblingBlocksStep(benchmark::State& state) {
  // The library may call this function several times while it settles on an iteration count, so
  // each call starts from an empty world.
  engine::Runtime::Get().Reset();
  engine::PhysicsWorld::Get().Reset();
  const auto walls = BuildCourse();
  engine::PhysicsWorld& world = engine::PhysicsWorld::Get();
  for (auto _ : state) {
    // Laying out and knocking stay off the clock. Repeating them per iteration keeps the blocks
    // tumbling in the timed steps instead of lying settled.
    state.PauseTiming();
    KnockLoose(walls);
    state.ResumeTiming();
    for (int i = 0; i < kStepsPerLoose; ++i) world.Step(1.0f / 60.0f);
  }
  state.counters["bodies"] = static_cast<double>(world.rigidbodyCount());
  // Rate and invert together give seconds per step: 10 iterations in 0.6 s are 300 steps, shown as
  // 2 ms.
  state.counters["step"] =
      benchmark::Counter(static_cast<double>(state.iterations() * kStepsPerLoose),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  engine::Runtime::Get().Reset();
}
BENCHMARK(BM_TumblingBlocksStep)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
