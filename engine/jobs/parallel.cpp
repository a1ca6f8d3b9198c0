/*
 * Runs index loops on one shared TBB arena, built on first use and rebuilt after the worker count
 * changes. ParallelFor wraps its body in a range loop and goes through ParallelForRange.
 */
#include "engine/jobs/parallel.h"

#include <algorithm>
#include <memory>
#include <thread>

#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>
#include <tbb/task_arena.h>

namespace engine {
namespace {
struct ArenaState {
  int workers = 0;
  std::unique_ptr<tbb::task_arena> arena;
};
ArenaState& A() {
  static ArenaState state;
  return state;
}
tbb::task_arena& Arena() {
  auto& a = A();
  if (!a.arena) {
    const int n = a.workers > 0 ? a.workers : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    a.arena = std::make_unique<tbb::task_arena>(n);
  }
  return *a.arena;
}
}  // namespace

void Jobs::SetWorkerCount(int workers) {
  A().workers = workers < 0 ? 0 : workers;
  // Dropping the arena makes the next Arena() call build one with the new count. No loop may be
  // running in it at this point.
  A().arena.reset();
}

int Jobs::workerCount() { return Arena().max_concurrency(); }

void Jobs::ParallelForRange(std::size_t count, std::size_t grain,
                            const std::function<void(std::size_t, std::size_t)>& fn) {
  if (count == 0) return;
  if (grain == 0) grain = 1;
  // Small loops skip the scheduler: 64 indices with a grain of 64 become a single fn(0, 64) on the
  // calling thread.
  if (count <= grain || workerCount() == 1) {
    fn(0, count);
    return;
  }
  // Running inside the arena applies its worker limit; execute returns once the loop is done, so
  // capturing by reference holds.
  Arena().execute([&] {
    tbb::parallel_for(tbb::blocked_range<std::size_t>(0, count, grain),
                      [&](const tbb::blocked_range<std::size_t>& r) { fn(r.begin(), r.end()); });
  });
}

void Jobs::ParallelFor(std::size_t count, const std::function<void(std::size_t)>& fn, std::size_t grain) {
  ParallelForRange(count, grain, [&](std::size_t b, std::size_t e) {
    for (std::size_t i = b; i < e; ++i) fn(i);
  });
}

}  // namespace engine
