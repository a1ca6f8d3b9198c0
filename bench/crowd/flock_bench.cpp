// Crowd steering cost: the grid-accelerated pass against the full scan, and how the pass
// grows with the crowd. Run (two cores, as on a phone):
//   RS_WORKERS=2 taskset -c 2,3 build/perf-rel/bench/crowd/bench_crowd
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>

#include "bench/crowd/alloc_counter.h"
#include "bench/crowd/crowd_fixture.h"
#include "engine/jobs/parallel.h"
#include "tests/game/session/crowd/literal_crowd_step.h"

using crowd_bench::CrowdFixture;
using engine::Vec3;

namespace {

void SetWorkers(int workers) {
  const char* w = std::getenv("RS_WORKERS");
  engine::Jobs::SetWorkerCount(workers > 0 ? workers : (w ? std::atoi(w) : 0));
}

// One steady-state frame of the pass: snapshot, grid, separation, steering, transforms.
// allocs_per_frame counts every heap allocation of the process during the timed frames.
void BM_FlockPass(benchmark::State& state) {
  SetWorkers(0);
  const int n = static_cast<int>(state.range(0));
  CrowdFixture f(n, crowd_bench::ShapeDensity(state.range(1)), 60, state.range(1) == 2);
  FlockPass pass;
  f.Frame(pass);  // sizes the pass's arrays
  state.counters["neighbours"] = f.MeanNeighbours();
  std::uint64_t allocs = 0;
  for (auto _ : state) {
    if (f.RestoreDue()) {
      state.PauseTiming();
      f.Restore();
      state.ResumeTiming();
    }
    alloc_counter::Arm();
    f.Frame(pass);
    allocs += alloc_counter::Disarm();
    benchmark::DoNotOptimize(pass.newPositions().data());
  }
  state.counters["ns_per_clone"] =
      benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate |
                                                     benchmark::Counter::kInvert);
  if (alloc_counter::Available())
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocs) / static_cast<double>(state.iterations());
  state.counters["workers"] = engine::Jobs::workerCount();
}

// The grid alone on one thread: build and every clone's separation sum, on the settled crowd
// of each shape.
void BM_SeparationSums(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  CrowdFixture f(n, crowd_bench::ShapeDensity(state.range(1)), 60, state.range(1) == 2);
  std::vector<Vec3> positions, sums(static_cast<std::size_t>(n));
  for (const engine::Transform* t : f.transforms) positions.push_back(t->position());
  NeighborGrid grid;
  for (auto _ : state) {
    grid.Build(positions.data(), positions.size(), f.settings.neighborDist);
    grid.SeparationSums(0, positions.size(), sums.data());
    benchmark::DoNotOptimize(sums.data());
  }
  state.counters["neighbours"] = f.MeanNeighbours();
  state.counters["ns_per_clone"] =
      benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate |
                                                     benchmark::Counter::kInvert);
}

bool SameBits(const void* a, const void* b, std::size_t bytes) {
  return std::memcmp(a, b, bytes) == 0;
}

// The literal full scan against the pass on the same settled crowd: the pass's median frame
// with the benchmark's worker count and with one worker, the full scan's frame, their
// ratios, and whether every velocity, position and rotation agrees bit for bit.
void BM_GridVersusFullScan(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  CrowdFixture f(n, crowd_bench::ShapeDensity(state.range(1)), 60, state.range(1) == 2);
  FlockPass pass;
  f.Frame(pass);
  using Clock = std::chrono::steady_clock;
  auto since = [](Clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
  };
  auto medianFrame = [&](int workers) {
    SetWorkers(workers);
    std::vector<double> times;
    for (int r = 0; r < 15; ++r) {
      if (f.RestoreDue()) f.Restore();
      const Clock::time_point t0 = Clock::now();
      f.Frame(pass);
      times.push_back(since(t0));
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
  };
  double gridMs = 0, oneWorkerMs = 0, fullScanMs = 0;
  bool identical = true;
  for (auto _ : state) {
    gridMs += medianFrame(0);
    oneWorkerMs += medianFrame(1);
    SetWorkers(0);

    // One more frame, stepped by both from the same snapshot.
    f.AdvanceLeader();
    pass.Snapshot(f.transforms);
    literal::Crowd ref{pass.positions(), pass.rotations(), f.velocities};
    const FlockingJob& s = f.settings;
    const literal::Leader leader{s.deltaTime,
                                 s.controllerPosition,
                                 s.controllerRotation,
                                 s.playerDisplacementLastFrame,
                                 s.neighborDist,
                                 s.speed,
                                 s.groundY,
                                 /*groundForce=*/true,
                                 /*battle=*/false};
    const Clock::time_point t0 = Clock::now();
    literal::Step(ref, leader);
    fullScanMs += since(t0);
    pass.Steer(s, f.velocities, f.transforms);
    const std::size_t count = f.velocities.size();
    identical =
        identical && SameBits(f.velocities.data(), ref.velocities.data(), sizeof(Vec3) * count) &&
        SameBits(pass.newPositions().data(), ref.positions.data(), sizeof(Vec3) * count) &&
        SameBits(pass.newRotations().data(), ref.rotations.data(), sizeof(engine::Quat) * count);
  }
  const double runs = static_cast<double>(state.iterations());
  state.counters["grid_ms"] = gridMs / runs;
  state.counters["grid_1worker_ms"] = oneWorkerMs / runs;
  state.counters["full_scan_ms"] = fullScanMs / runs;
  state.counters["ratio"] = fullScanMs / gridMs;
  state.counters["ratio_1worker"] = fullScanMs / oneWorkerMs;
  state.counters["identical"] = identical ? 1 : 0;
  state.counters["workers"] = engine::Jobs::workerCount();
  if (!identical) state.SkipWithError("the grid pass and the full scan disagree");
}

}  // namespace

BENCHMARK(BM_FlockPass)
    ->ArgsProduct({{1000, 2000, 4000, 10000, 20000, 50000, 100000}, {0, 1, 2}})
    ->ArgNames({"clones", "shape"})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SeparationSums)
    ->ArgsProduct({{10000, 100000}, {0, 1, 2}})
    ->ArgNames({"clones", "shape"})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GridVersusFullScan)
    ->ArgsProduct({{10000}, {0, 1, 2}})
    ->ArgNames({"clones", "shape"})
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
