#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/transform.h"
#include "engine/math/math.h"
#include "game/session/crowd/crowd_jobs.h"
#include "game/session/crowd/neighbor_grid.h"

// Runs the two crowd jobs over one crowd's clones with arrays kept between frames, so the
// steady state allocates nothing: Snapshot() runs UpdateBoidJob for every clone and sums
// the positions; Steer() runs FlockingJob for every clone and writes the transforms.
class FlockPass {
 public:
  void Snapshot(const std::vector<engine::Transform*>& clones);
  // Snapshot() in steps, for a caller that walks its clones in parallel anyway: BeginSnapshot
  // sizes the arrays for n clones; TakeCachedPose, from any thread, snapshots clone i when its
  // world pose is cached (reading only) and otherwise leaves it to FinishSnapshot, which
  // refreshes and snapshots the rest and sums the positions.
  void BeginSnapshot(std::size_t n);
  void TakeCachedPose(std::size_t i, const engine::Transform& transform) {
    if (transform.worldPoseCached()) {
      positions_[i] = engine::Vec3(transform.localToWorldMatrix()[3]);
      rotations_[i] = transform.rotation();
      pending_[i] = 0;
    } else {
      pending_[i] = 1;
    }
  }
  void FinishSnapshot(const std::vector<engine::Transform*>& clones);

  // `job` carries the leader data; its array and grid pointers are filled in here. With
  // `velocityCopies`, each clone's new velocity is also stored at velocityCopies[i].
  void Steer(FlockingJob job, std::vector<engine::Vec3>& velocities,
             const std::vector<engine::Transform*>& clones,
             engine::Vec3* const* velocityCopies = nullptr);
  // The lowest world y among the transforms the last Steer() moved (NaN never counts);
  // plus infinity when it moved none.
  float lowestWorldY() const;

  const std::vector<engine::Vec3>& positions() const { return positions_; }
  const std::vector<engine::Quat>& rotations() const { return rotations_; }
  engine::Vec3 positionSum() const { return positionSum_; }
  // The poses the last Steer() wrote, by clone index.
  const std::vector<engine::Vec3>& newPositions() const { return newPositions_; }
  const std::vector<engine::Quat>& newRotations() const { return newRotations_; }

 private:
  // Steers clones [begin, end) and writes their transforms (one worker's share).
  // Returns the lowest world y it wrote.
  float SteerRange(const FlockingJob& job, const std::vector<engine::Transform*>& clones,
                   engine::Vec3* const* velocityCopies, std::size_t begin, std::size_t end);

  std::vector<engine::Vec3> positions_;
  std::vector<engine::Quat> rotations_;
  std::vector<engine::Vec3> newPositions_;
  std::vector<engine::Quat> newRotations_;
  std::vector<engine::Vec3> separation_;
  std::vector<std::uint8_t> pending_;  // by clone index: left by TakeCachedPose
  float lowestY_ = 0.0f;
  std::vector<float> noise_;  // by clone index; the first noiseKnown_ are for noiseDeltaTime_
  std::size_t noiseKnown_ = 0;
  float noiseDeltaTime_ = 0.0f;
  engine::Vec3 positionSum_{0.0f};
  NeighborGrid grid_;
};
