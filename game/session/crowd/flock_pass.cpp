#include "game/session/crowd/flock_pass.h"

#include <algorithm>
#include <cstring>

#include "engine/jobs/parallel.h"

namespace {

// Parents' cached matrices are shared by many clones: refresh them on this thread before
// workers read or write the clones.
void RefreshParents(const std::vector<engine::Transform*>& clones) {
  const engine::Transform* last = nullptr;
  for (engine::Transform* t : clones) {
    const engine::Transform* p = t->parent();
    if (p && p != last) {
      (void)p->localToWorldMatrix();
      last = p;
    }
  }
}

constexpr std::size_t kGrain = 256;
}  // namespace

// The loop bodies below capture at most two pointers: std::function keeps such a callable
// in place, where a larger capture list would cost a heap allocation per loop.

void FlockPass::Snapshot(const std::vector<engine::Transform*>& clones) {
  const std::size_t n = clones.size();
  positions_.resize(n);
  rotations_.resize(n);
  RefreshParents(clones);
  const UpdateBoidJob job{&positions_, &rotations_, &positionSum_};
  engine::Jobs::ParallelForRange(
      n, kGrain, [job = &job, clones = clones.data()](std::size_t b, std::size_t e) {
        for (std::size_t i = b; i < e; ++i) job->Execute(i, *clones[i]);
      });
  job.Sum();
}

void FlockPass::Steer(FlockingJob job, std::vector<engine::Vec3>& velocities,
                      const std::vector<engine::Transform*>& clones) {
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
  struct Context {
    FlockPass* pass;
    const FlockingJob* job;
    const std::vector<engine::Transform*>* clones;
  } context{this, &job, &clones};
  engine::Jobs::ParallelForRange(n, kGrain, [c = &context](std::size_t b, std::size_t e) {
    c->pass->SteerRange(*c->job, *c->clones, b, e);
  });
  noiseKnown_ = std::max(noiseKnown_, n);
}

void FlockPass::SteerRange(const FlockingJob& job, const std::vector<engine::Transform*>& clones,
                           std::size_t begin, std::size_t end) {
  for (std::size_t i = std::max(begin, noiseKnown_); i < end; ++i)
    noise_[i] = FlockingJob::PersonalNoise(i, job.deltaTime);
  PoseWriter writer;
  const std::size_t written = std::min(end, clones.size());
  auto write = [&](std::size_t from, std::size_t to) {
    for (std::size_t i = from; i < std::min(to, written); ++i)
      writer.Write(*clones[i], newPositions_[i], newRotations_[i]);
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
}
