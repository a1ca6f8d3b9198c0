#include "game/session/crowd/flock_pass.h"

#include "engine/jobs/parallel.h"

namespace {

// Neighbour lists per worker thread, reused across frames.
std::vector<std::uint32_t>& Scratch() {
  thread_local std::vector<std::uint32_t> scratch;
  return scratch;
}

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

void FlockPass::Snapshot(const std::vector<engine::Transform*>& clones) {
  const std::size_t n = clones.size();
  positions_.resize(n);
  rotations_.resize(n);
  RefreshParents(clones);
  const UpdateBoidJob job{&positions_, &rotations_, &positionSum_};
  engine::Jobs::ParallelForRange(n, kGrain, [&](std::size_t b, std::size_t e) {
    for (std::size_t i = b; i < e; ++i) job.Execute(i, *clones[i]);
  });
  job.Sum();
}

void FlockPass::Steer(FlockingJob job, std::vector<engine::Vec3>& velocities,
                      const std::vector<engine::Transform*>& clones) {
  const std::size_t n = positions_.size();
  newPositions_.resize(n);
  newRotations_.resize(n);
  if (n == 0) return;
  grid_.Build(positions_.data(), n, job.neighborDist);
  job.velocities = &velocities;
  job.positions = &positions_;
  job.rotations = &rotations_;
  job.positionSum = &positionSum_;
  job.grid = &grid_;
  engine::Jobs::ParallelForRange(n, kGrain, [&](std::size_t b, std::size_t e) {
    auto& scratch = Scratch();
    for (std::size_t k = b; k < e; ++k) {
      const std::size_t i = grid_.MemberAt(k);
      job.Steer(k, scratch, newPositions_[i], newRotations_[i]);
      if (i < clones.size()) {
        engine::Transform& t = *clones[i];
        if (t.parent() == nullptr) {
          t.setLocalPosition(newPositions_[i]);
          t.setLocalRotation(newRotations_[i]);
        } else {
          t.SetPositionAndRotation(newPositions_[i], newRotations_[i]);
        }
      }
    }
  });
}
