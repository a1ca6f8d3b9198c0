// The browser build's jobs: no worker threads, every loop runs on the calling thread in index
// order, which is what a one-worker arena does on the desktop.
#include "engine/jobs/parallel.h"

namespace engine {

void Jobs::SetWorkerCount(int) {}

int Jobs::workerCount() {
  return 1;
}

void Jobs::ParallelForRange(std::size_t count, std::size_t,
                            const std::function<void(std::size_t, std::size_t)>& fn) {
  if (count != 0) fn(0, count);
}

void Jobs::ParallelFor(std::size_t count, const std::function<void(std::size_t)>& fn, std::size_t) {
  for (std::size_t i = 0; i < count; ++i) fn(i);
}

}  // namespace engine
