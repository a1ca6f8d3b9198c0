#include <algorithm>
#include <cmath>

#include "engine/jobs/parallel.h"
#include "engine/physics/world_state.h"

namespace engine::physics_detail {
namespace {

// Batches smaller than this are cast in their own order.
constexpr std::size_t kOrderedBatch = 256;
// Commands per cell of the ordering grid, about.
constexpr float kPerOrderCell = 4.0f;
// Commands read this far ahead of the cast, out of order as they are.
constexpr std::size_t kCommandsAhead = 4;
// Batches of the same size that reuse an order before it is made anew.
constexpr std::uint32_t kOrderReuse = 15;

}  // namespace

void WorldState::CastBatch(const SphereCastCommand* commands, std::size_t count,
                           RaycastHit* results, std::size_t minPerJob) {
  // A cast's result depends on nothing but its command, so they may run in any order. Casts
  // from neighbouring origins read the same cells, boxes and shapes: run in the order of a
  // coarse grid over their origins, they find those in the cache their neighbour just left.
  // Crowds keep their members' places from frame to frame, so an order is reused by the
  // next batches of the same size (any order gives the same results) and made anew now and
  // then, which keeps its cost off most frames.
  if (castOrder_.size() == count && castOrderAge_ < kOrderReuse) {
    ++castOrderAge_;
    RunBatch(commands, results, minPerJob);
    return;
  }
  castOrderAge_ = 0;
  castOrder_.resize(count);
  bool ordered = false;
  if (count >= kOrderedBatch) {
    float x0 = kInf, x1 = -kInf, z0 = kInf, z1 = -kInf;
    std::uint32_t mask = 0;
    for (std::size_t i = 0; i < count; ++i) {
      const Vec3 o = commands[i].origin;
      mask |= commands[i].layerMask;
      if (!std::isfinite(o.x) || !std::isfinite(o.z)) continue;
      x0 = std::min(x0, o.x);
      x1 = std::max(x1, o.x);
      z0 = std::min(z0, o.z);
      z1 = std::max(z1, o.z);
    }
    // Only casts that start amid a crowd they search (each among many candidates) gain:
    // elsewhere a cast is over in a few steps, and reading commands and results out of
    // order costs more than the cache saves.
    bool amid = false;
    ForEachLayer(mask & usedLayers_, [&](int layer) {
      const Aabb* crowd = trees_[layer].gridBounds();
      amid = amid || (crowd && crowd->min.x <= x1 && crowd->max.x >= x0 && crowd->min.z <= z1 &&
                      crowd->max.z >= z0);
    });
    const float width = x1 - x0, depth = z1 - z0;
    if (amid && x0 <= x1 && std::isfinite(width) && std::isfinite(depth)) {
      const float cells = static_cast<float>(count) / kPerOrderCell;
      const float area = std::max(width * depth, 1e-6f);
      const float side = std::max(std::sqrt(area / cells), 1e-3f);
      const int nx = static_cast<int>(std::min(width / side, cells)) + 1;
      const int nz = static_cast<int>(std::min(depth / side, cells / static_cast<float>(nx))) + 1;
      const float sx = static_cast<float>(nx) / std::max(width, 1e-6f);
      const float sz = static_cast<float>(nz) / std::max(depth, 1e-6f);
      const std::size_t total = static_cast<std::size_t>(nx) * static_cast<std::size_t>(nz);
      castCell_.resize(count);
      castStart_.assign(total + 1, 0);
      for (std::size_t i = 0; i < count; ++i) {
        const Vec3 o = commands[i].origin;
        std::uint32_t cell = 0;
        if (std::isfinite(o.x) && std::isfinite(o.z)) {
          const int cx = std::min(static_cast<int>((o.x - x0) * sx), nx - 1);
          const int cz = std::min(static_cast<int>((o.z - z0) * sz), nz - 1);
          // Rows in alternating directions, so that a row's end is next to the next's start.
          cell = static_cast<std::uint32_t>(cz * nx + (cz % 2 ? nx - 1 - cx : cx));
        }
        castCell_[i] = cell;
        ++castStart_[cell + 1];
      }
      for (std::size_t c = 1; c <= total; ++c) castStart_[c] += castStart_[c - 1];
      for (std::size_t i = 0; i < count; ++i)
        castOrder_[castStart_[castCell_[i]]++] = static_cast<std::uint32_t>(i);
      ordered = true;
    }
  }
  if (!ordered) {
    for (std::size_t i = 0; i < count; ++i) castOrder_[i] = static_cast<std::uint32_t>(i);
  }
  RunBatch(commands, results, minPerJob);
}

void WorldState::RunBatch(const SphereCastCommand* commands, RaycastHit* results,
                          std::size_t minPerJob) const {
  const std::size_t count = castOrder_.size();
  // One pointer captured: std::function keeps the body in place instead of on the heap.
  struct Batch {
    const WorldState* state;
    const SphereCastCommand* commands;
    RaycastHit* results;
    const std::uint32_t* order;
  } batch{this, commands, results, castOrder_.data()};
  Jobs::ParallelForRange(count, std::max<std::size_t>(1, minPerJob),
                         [b = &batch](std::size_t begin, std::size_t end) {
                           for (std::size_t k = begin; k < end; ++k) {
                             if (k + kCommandsAhead < end) {
                               const std::uint32_t next = b->order[k + kCommandsAhead];
                               __builtin_prefetch(&b->commands[next]);
                               __builtin_prefetch(&b->results[next], 1);
                             }
                             const std::uint32_t i = b->order[k];
                             b->state->CastOne(b->commands[i], b->results[i]);
                           }
                         });
}

}  // namespace engine::physics_detail
