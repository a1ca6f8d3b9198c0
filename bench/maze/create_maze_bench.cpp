/*
 * Times maze generation at two sizes, 20 x 11 and 200 x 110, and reports cells per second so that
 * the two can be compared.
 */
#include <benchmark/benchmark.h>

#include "engine/math/random.h"
#include "game/maze/maze_generator.h"

namespace {

// CreateMaze(rows, cols): grid, corridor, Prim carving and mirroring to 2 * cols columns.
void BM_CreateMaze(benchmark::State& state) {
  const int rows = static_cast<int>(state.range(0));
  const int cols = static_cast<int>(state.range(1));
  engine::Random::Global().Seed(3);
  for (auto _ : state) {
    auto maze = MazeGenerator::CreateMaze(rows, cols);
    benchmark::DoNotOptimize(maze.get());
  }
  // Mirroring doubles the columns, so 20 x 11 counts as 440 cells.
  state.counters["cells"] = 2.0 * rows * cols;
  state.SetItemsProcessed(state.iterations() * 2 * rows * cols);
}
BENCHMARK(BM_CreateMaze)->Args({20, 11})->Args({200, 110})->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
