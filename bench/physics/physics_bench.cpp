// Sphere-cast batches against a crowd level: a ground box, obstacle boxes and an enemy crowd of
// 10,000 spheres and capsules, cast at from a player crowd of 10,000 clones (whose own
// colliders sit on the Player layer, outside the cast mask), as the crowd step does each frame.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <random>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/jobs/parallel.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_world.h"

namespace {

using engine::Vec3;

constexpr int kCrowd = 10000;
constexpr float kCastRadius = 2.25f;
constexpr float kCastLength = 0.2f;  // 12 units per second for one 1/60 s frame

struct Level {
  std::vector<engine::GameObject*> enemies;
  std::vector<engine::GameObject*> players;
  std::vector<engine::SphereCastCommand> casts;
};

// Clones spaced about one unit apart in a disc, as separation leaves a large crowd.
Vec3 InDisc(std::mt19937& rng, Vec3 centre, float radius) {
  std::uniform_real_distribution<float> u(0.0f, 1.0f);
  const float r = radius * std::sqrt(u(rng));
  const float a = 2.0f * engine::kPi * u(rng);
  return centre + Vec3(r * std::cos(a), 0.5f, r * std::sin(a));
}

engine::GameObject* Clone(engine::Scene& scene, Vec3 at, int layer, bool capsule) {
  auto* g = scene.CreateObject("clone");
  g->setLayer(layer);
  g->transform().setPosition(at);
  if (capsule) {
    auto* c = g->AddComponent<engine::CapsuleCollider>();
    c->setRadius(0.3f);
    c->setHeight(1.2f);
  } else {
    g->AddComponent<engine::SphereCollider>()->setRadius(0.3f);
  }
  return g;
}

// overlap: how far (in units) the player crowd reaches into the enemy crowd; a battle puts
// the whole player crowd inside it.
Level BuildLevel(float overlap) {
  engine::Runtime::Get().Reset();
  engine::Scene& scene = engine::Runtime::Get().scene();
  std::mt19937 rng(1);
  std::uniform_real_distribution<float> u(0.0f, 1.0f);
  Level level;
  auto* ground = scene.CreateObject("ground");
  ground->setLayer(engine::Layers::NameToLayer("Ground"));
  ground->transform().setPosition({0, -0.5f, 300});
  ground->AddComponent<engine::BoxCollider>()->setSize({400, 1, 800});
  const int obstacleLayer = engine::Layers::NameToLayer("Obstacle");
  for (int i = 0; i < 40; ++i) {
    auto* b = scene.CreateObject("obstacle");
    b->setLayer(obstacleLayer);
    b->transform().setPosition({u(rng) * 10 - 5, 1, 20 + u(rng) * 480});
    b->transform().setEulerAngles({0, u(rng) * 90, 0});
    b->AddComponent<engine::BoxCollider>()->setSize({1 + u(rng) * 2, 2, 1 + u(rng) * 2});
  }
  const float radius = std::sqrt(static_cast<float>(kCrowd) / engine::kPi);
  const Vec3 enemyCentre(0, 0, 300);
  const Vec3 playerCentre = enemyCentre - Vec3(0, 0, overlap < 0 ? 0.0f : 2.0f * radius - overlap);
  const int enemyLayer = engine::Layers::NameToLayer("Enemy");
  const int playerLayer = engine::Layers::NameToLayer("Player");
  for (int i = 0; i < kCrowd; ++i)
    level.enemies.push_back(Clone(scene, InDisc(rng, enemyCentre, radius), enemyLayer, i % 2));
  for (int i = 0; i < kCrowd; ++i) {
    level.players.push_back(Clone(scene, InDisc(rng, playerCentre, radius), playerLayer, i % 2));
  }
  const std::uint32_t mask = engine::Layers::GetMask({"Enemy", "Obstacle"});
  for (auto* p : level.players) {
    engine::SphereCastCommand c;
    c.origin = p->transform().position();
    c.radius = kCastRadius;
    c.direction = {0, 0, 1};
    c.distance = kCastLength;
    c.layerMask = mask;
    level.casts.push_back(c);
  }
  engine::Physics::SyncTransforms();
  return level;
}

void Finish() {
  engine::Jobs::SetWorkerCount(0);
  engine::Runtime::Get().Reset();
}

int CountHits(const std::vector<engine::RaycastHit>& hits) {
  int n = 0;
  for (const auto& h : hits) n += h.collider != nullptr;
  return n;
}

// range(0): workers; range(1): 0 = crowds meeting at their fronts, 1 = a battle.
void BM_SphereCastBatch(benchmark::State& state) {
  engine::Jobs::SetWorkerCount(static_cast<int>(state.range(0)));
  const Level level = BuildLevel(state.range(1) == 0 ? 10.0f : -1.0f);
  std::vector<engine::RaycastHit> hits;
  engine::Physics::SphereCastBatch(level.casts, hits);  // first use builds the trees
  for (auto _ : state) {
    engine::Physics::SphereCastBatch(level.casts, hits);
    benchmark::DoNotOptimize(hits.data());
  }
  state.counters["hits"] = CountHits(hits);
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(level.casts.size()));
  Finish();
}
BENCHMARK(BM_SphereCastBatch)
    ->ArgsProduct({{1, 2, 4, 8}, {0, 1}})
    ->ArgNames({"workers", "battle"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The same casts one query at a time on the main thread.
void BM_SphereCastOneByOne(benchmark::State& state) {
  const Level level = BuildLevel(state.range(0) == 0 ? 10.0f : -1.0f);
  engine::RaycastHit hit;
  int hits = 0;
  for (auto _ : state) {
    hits = 0;
    for (const auto& c : level.casts) {
      hits += engine::Physics::SphereCast(c.origin, c.radius, c.direction, c.distance, c.layerMask,
                                          hit);
    }
  }
  state.counters["hits"] = hits;
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(level.casts.size()));
  Finish();
}
BENCHMARK(BM_SphereCastOneByOne)->Arg(0)->Arg(1)->ArgName("battle")->Unit(benchmark::kMillisecond);

// Per-frame upkeep when the whole enemy crowd moves: refreshing 10,000 shapes and refitting
// the Enemy tree before the next query on it (RS_WORKERS sets the worker count).
void BM_SyncMovedCrowd(benchmark::State& state) {
  const char* w = std::getenv("RS_WORKERS");
  engine::Jobs::SetWorkerCount(w ? std::atoi(w) : 0);
  Level level = BuildLevel(10.0f);
  const std::uint32_t enemyMask = engine::Layers::GetMask({"Enemy"});
  float step = 0.2f;
  for (auto _ : state) {
    state.PauseTiming();
    for (auto* e : level.enemies)
      e->transform().setPosition(e->transform().position() + Vec3(0, 0, step));
    step = -step;
    state.ResumeTiming();
    benchmark::DoNotOptimize(engine::Physics::CheckSphere({0, 100, 0}, 0.1f, enemyMask));
  }
  Finish();
}
BENCHMARK(BM_SyncMovedCrowd)->Unit(benchmark::kMicrosecond);

// New clones joining a crowd of 10,000: the first query on the layer afterwards rebuilds
// its tree once the newcomers would slow every cast down.
void BM_SpawnIntoCrowd(benchmark::State& state) {
  Level level = BuildLevel(10.0f);
  engine::Scene& scene = engine::Runtime::Get().scene();
  const int enemyLayer = engine::Layers::NameToLayer("Enemy");
  const std::uint32_t enemyMask = engine::Layers::GetMask({"Enemy"});
  std::vector<engine::RaycastHit> hits;
  std::mt19937 rng(3);
  for (auto _ : state) {
    state.PauseTiming();
    for (int i = 0; i < static_cast<int>(state.range(0)); ++i) {
      level.enemies.push_back(Clone(scene, InDisc(rng, {0, 0, 300}, 50.0f), enemyLayer, false));
    }
    state.ResumeTiming();
    engine::Physics::SphereCastBatch({level.casts.front()}, hits);
    benchmark::DoNotOptimize(engine::Physics::CheckSphere({0, 100, 0}, 0.1f, enemyMask));
  }
  Finish();
}
BENCHMARK(BM_SpawnIntoCrowd)->Arg(8)->Arg(16)->ArgName("newcomers")->Unit(benchmark::kMicrosecond);

// A query when nothing moved since the last one, with 20,000 colliders registered.
void BM_QueryNothingMoved(benchmark::State& state) {
  Level level = BuildLevel(10.0f);
  const std::uint32_t groundMask = engine::Layers::GetMask({"Ground"});
  engine::RaycastHit hit;
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        engine::Physics::Raycast({0, 5, 100}, {0, -1, 0}, 100.0f, groundMask, hit));
  }
  Finish();
}
BENCHMARK(BM_QueryNothingMoved)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
