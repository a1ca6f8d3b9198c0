#pragma once
#include <cstddef>
#include <functional>

namespace engine {

// Parallel loops on a TBB arena sized from the machine (or --workers). Bodies must write only
// their own indices; results that sum across indices must be reduced in a fixed order by the
// caller so they do not depend on the number of threads.
class Jobs {
 public:
  // Worker count; 0 means the machine's hardware threads.
  static void SetWorkerCount(int workers);
  static int workerCount();

  // fn(begin, end) over [0, count) in chunks of at least `grain` indices.
  static void ParallelForRange(std::size_t count, std::size_t grain,
                               const std::function<void(std::size_t, std::size_t)>& fn);
  // fn(i) for every i in [0, count).
  static void ParallelFor(std::size_t count, const std::function<void(std::size_t)>& fn,
                          std::size_t grain = 64);
};

}  // namespace engine
