// Crowd steering cost: the grid-accelerated pass against the full scan, and how the pass
// grows with the crowd. Run: build/release/bench/crowd/bench_crowd
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>

#include "engine/core/runtime.h"
#include "engine/jobs/parallel.h"
#include "engine/math/random.h"
#include "game/session/crowd/flock_pass.h"
#include "tests/game/session/crowd/literal_crowd_step.h"

using engine::Vec3;

namespace {

// A settled crowd: clones about 1.4 units apart (separation keeps them near the 1.5
// neighbour radius) in a disc behind the leader.
struct CrowdFixture {
  std::vector<engine::Transform*> transforms;
  std::vector<Vec3> velocities;
  literal::Crowd literal;
  std::vector<Vec3> start;
  FlockingJob settings;

  // Puts every clone back where it started, so each timed frame sees the same crowd.
  void Restore() {
    for (std::size_t i = 0; i < transforms.size(); ++i) {
      transforms[i]->setPosition(start[i]);
      velocities[i] = Vec3(0, 0, 12);
    }
    literal.positions = start;
  }

  explicit CrowdFixture(int n) {
    engine::Runtime::Get().Reset();
    engine::Random rng(3);
    const float radius = std::sqrt(static_cast<float>(n)) * 0.8f;
    auto& scene = engine::Runtime::Get().scene();
    for (int i = 0; i < n; ++i) {
      const float a = rng.Range(0.0f, 6.2831853f), r = radius * std::sqrt(rng.Value());
      const Vec3 p(r * std::cos(a), 0.0f, 100.0f + r * std::sin(a));
      auto* g = scene.CreateObject("clone");
      g->transform().setPosition(p);
      transforms.push_back(&g->transform());
      velocities.push_back(Vec3(0, 0, 12));
      start.push_back(p);
      literal.positions.push_back(p);
      literal.rotations.push_back(engine::Identity());
      literal.velocities.push_back(Vec3(0, 0, 12));
    }
    settings.deltaTime = 1.0f / 60.0f;
    settings.controllerPosition = Vec3(0, 0, 100.0f + radius + 2.0f);
    settings.groundY = 0.0f;
    settings.characterState = CharacterState::Running;
  }
};

void BM_FlockPass(benchmark::State& state) {
  CrowdFixture f(static_cast<int>(state.range(0)));
  FlockPass pass;
  for (auto _ : state) {
    state.PauseTiming();
    f.Restore();
    state.ResumeTiming();
    pass.Snapshot(f.transforms);
    pass.Steer(f.settings, f.velocities, f.transforms);
    benchmark::DoNotOptimize(pass.newPositions().data());
  }
  state.counters["ns_per_clone"] = benchmark::Counter(static_cast<double>(state.range(0)),
                                                      benchmark::Counter::kIsIterationInvariantRate |
                                                          benchmark::Counter::kInvert);
  state.counters["workers"] = engine::Jobs::workerCount();
}

void BM_LiteralFullScan(benchmark::State& state) {
  CrowdFixture f(static_cast<int>(state.range(0)));
  const literal::Leader leader{f.settings.deltaTime, f.settings.controllerPosition, f.settings.controllerRotation,
                               f.settings.playerDisplacementLastFrame, 1.5f, 12.0f, f.settings.groundY, true, false};
  for (auto _ : state) {
    state.PauseTiming();
    f.Restore();
    state.ResumeTiming();
    literal::Step(f.literal, leader);
    benchmark::DoNotOptimize(f.literal.positions.data());
  }
}

}  // namespace

BENCHMARK(BM_FlockPass)->Arg(1000)->Arg(2000)->Arg(4000)->Arg(10000)->Arg(20000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LiteralFullScan)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
  // RS_WORKERS pins the worker count (the game's --workers); default: the machine's cores.
  if (const char* w = std::getenv("RS_WORKERS")) engine::Jobs::SetWorkerCount(std::atoi(w));
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
