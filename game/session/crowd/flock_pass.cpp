#include "game/session/crowd/flock_pass.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <limits>

#include "engine/core/prefetch.h"
#include "engine/jobs/parallel.h"

namespace {
constexpr std::size_t kGrain = 256;
constexpr std::size_t kAhead = 8;
}  // namespace

// The loop bodies below capture at most two pointers: std::function keeps such a callable
// in place, where a larger capture list would cost a heap allocation per loop.

void FlockPass::Snapshot(const std::vector<engine::Transform*>& clones) {
  const std::size_t n = clones.size();
  BeginSnapshot(n);
  engine::Jobs::ParallelForRange(
      n, kGrain, [pass = this, clones = clones.data()](std::size_t b, std::size_t e) {
        for (std::size_t i = b; i < e; ++i) pass->TakeCachedPose(i, *clones[i]);
      });
  FinishSnapshot(clones);
}

void FlockPass::BeginSnapshot(std::size_t n) {
  positions_.resize(n);
  rotations_.resize(n);
  pending_.resize(n);
}

void FlockPass::FinishSnapshot(const std::vector<engine::Transform*>& clones) {
  const std::size_t n = positions_.size();
  const std::size_t firstPending = static_cast<std::size_t>(
      std::find(pending_.begin(), pending_.end(), std::uint8_t{1}) - pending_.begin());
  if (firstPending < n) {
    // Refreshing a clone refreshes its parent first: parents are refreshed here, on this
    // thread, so that the workers below write nothing but their own clones.
    const engine::Transform* last = nullptr;
    for (std::size_t i = firstPending; i < n; ++i) {
      if (!pending_[i]) continue;
      const engine::Transform* p = clones[i]->parent();
      if (p && p != last) {
        (void)p->localToWorldMatrix();
        last = p;
      }
    }
    const UpdateBoidJob job{&positions_, &rotations_, &positionSum_};
    struct Context {
      const UpdateBoidJob* job;
      engine::Transform* const* clones;
      const std::uint8_t* pending;
    } context{&job, clones.data(), pending_.data()};
    engine::Jobs::ParallelForRange(
        n - firstPending, kGrain,
        [c = &context, from = firstPending](std::size_t b, std::size_t e) {
          for (std::size_t i = from + b; i < from + e; ++i)
            if (c->pending[i]) c->job->Execute(i, *c->clones[i]);
        });
  }
  UpdateBoidJob{&positions_, &rotations_, &positionSum_}.Sum();
}

void FlockPass::Steer(FlockingJob job, std::vector<engine::Vec3>& velocities,
                      const std::vector<engine::Transform*>& clones,
                      engine::Vec3* const* velocityCopies) {
  lowestY_ = std::numeric_limits<float>::infinity();
  const std::size_t n = positions_.size();
  newPositions_.resize(n);
  newRotations_.resize(n);
  separation_.resize(n);
  if (n == 0) return;
  grid_.Build(positions_.data(), n, job.neighborDist);
  job.velocities = &velocities;
  job.positions = &positions_;
  job.rotations = &rotations_;
  job.positionSum = &positionSum_;
  job.separationSums = &separation_;

  // Separation first, member by member in cell order, where neighbouring queries read
  // neighbouring memory...
  engine::Jobs::ParallelForRange(
      n, kGrain, [grid = &grid_, sums = separation_.data()](std::size_t b, std::size_t e) {
        grid->SeparationSums(b, e, sums);
      });

  // ...then the rest clone by clone in index order, which is the order of every other array
  // and, mostly, of the transforms in memory: four clones at a time, the last few one by one.
  // Personal noise depends only on the index and the frame time, so it is kept while the
  // frame time stays the same (every crowd of a frame, every frame of a fixed-step run).
  if (std::memcmp(&job.deltaTime, &noiseDeltaTime_, sizeof(float)) != 0) {
    noiseDeltaTime_ = job.deltaTime;
    noiseKnown_ = 0;
  }
  if (noise_.size() < n) noise_.resize(n);
  job.noise = &noise_;
  std::atomic<float> lowest{std::numeric_limits<float>::infinity()};
  struct Context {
    FlockPass* pass;
    const FlockingJob* job;
    const std::vector<engine::Transform*>* clones;
    engine::Vec3* const* velocityCopies;
    std::atomic<float>* lowest;
  } context{this, &job, &clones, velocityCopies, &lowest};
  engine::Jobs::ParallelForRange(n, kGrain, [c = &context](std::size_t b, std::size_t e) {
    const float low = c->pass->SteerRange(*c->job, *c->clones, c->velocityCopies, b, e);
    float seen = c->lowest->load(std::memory_order_relaxed);
    while (low < seen && !c->lowest->compare_exchange_weak(seen, low, std::memory_order_relaxed)) {
    }
  });
  lowestY_ = lowest.load(std::memory_order_relaxed);
  noiseKnown_ = std::max(noiseKnown_, n);
}

float FlockPass::lowestWorldY() const {
  return lowestY_;
}

float FlockPass::SteerRange(const FlockingJob& job, const std::vector<engine::Transform*>& clones,
                            engine::Vec3* const* velocityCopies, std::size_t begin,
                            std::size_t end) {
  for (std::size_t i = std::max(begin, noiseKnown_); i < end; ++i)
    noise_[i] = FlockingJob::PersonalNoise(i, job.deltaTime);
  PoseWriter writer;
  float lowest = std::numeric_limits<float>::infinity();
  const std::size_t written = std::min(end, clones.size());
  const engine::Vec3* velocities = job.velocities->data();
  // Each clone is finished while its lines are in this core's cache: pose, refresh, the
  // refreshed height and the velocity copy.
  auto write = [&](std::size_t from, std::size_t to) {
    for (std::size_t i = from; i < std::min(to, written); ++i) {
      // The transforms lie all over the heap: ask for them a few clones ahead.
      if (i + kAhead < written) {
        engine::Prefetch(clones[i + kAhead]);
        if (velocityCopies) engine::Prefetch(velocityCopies[i + kAhead]);
      }
      const float y = writer.Write(*clones[i], newPositions_[i], newRotations_[i]);
      if (y < lowest) lowest = y;
      if (velocityCopies) *velocityCopies[i] = velocities[i];
    }
  };
  std::size_t i = begin;
  for (; i + 4 <= end; i += 4) {
    job.SteerFour(i, &newPositions_[i], &newRotations_[i]);
    write(i, i + 4);
  }
  for (; i < end; ++i) {
    job.Steer(i, newPositions_[i], newRotations_[i]);
    write(i, i + 1);
  }
  return lowest;
}
