#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/transform.h"
#include "engine/math/math.h"
#include "game/session/crowd/neighbor_grid.h"

// Leader data of one crowd for one frame of steering.
struct FlockSettings {
  float deltaTime = 0.0f;
  engine::Vec3 controllerPosition{0.0f};  // the leader's predicted position
  engine::Quat controllerRotation{1, 0, 0, 0};
  engine::Vec3 displacement{0.0f};  // carried rigidly (the player's crowd), else zero
  float neighborDist = 1.5f;
  float speed = 12.0f;
  float groundY = -15.0f;
  bool groundForce = false;  // the leader is on the ground (Idle, Running, Battle)
  bool battle = false;       // clones face their own crowd's centre
};

// The per-frame arrays of one crowd, kept between frames so steady state allocates nothing.
// Snapshot() reads the clones' transforms; Steer() flocks every clone in parallel and writes
// the transforms back. Each clone's result depends only on the snapshot, so the pass gives
// the same bits on any number of worker threads.
class FlockPass {
 public:
  // Reads world positions and rotations (in parallel) and sums the positions in index order.
  void Snapshot(const std::vector<engine::Transform*>& clones);
  // Steers clone i with velocities[i] (read and written); writes the new world poses.
  void Steer(const FlockSettings& settings, std::vector<engine::Vec3>& velocities,
             const std::vector<engine::Transform*>& clones);

  const std::vector<engine::Vec3>& positions() const { return positions_; }
  const std::vector<engine::Quat>& rotations() const { return rotations_; }
  engine::Vec3 positionSum() const { return positionSum_; }
  // The steered values of the last Steer (what was written to the transforms).
  const std::vector<engine::Vec3>& newPositions() const { return newPositions_; }
  const std::vector<engine::Quat>& newRotations() const { return newRotations_; }

  // Steering of the clone at grid position `member` (the grid of the last Steer); updates
  // its velocity.
  void SteerOne(std::size_t member, const FlockSettings& s, engine::Vec3& velocity, engine::Vec3& outPosition,
                engine::Quat& outRotation, std::vector<std::uint32_t>& scratch) const;

 private:
  std::vector<engine::Vec3> positions_;
  std::vector<engine::Quat> rotations_;
  std::vector<engine::Vec3> newPositions_;
  std::vector<engine::Quat> newRotations_;
  engine::Vec3 positionSum_{0.0f};
  NeighborGrid grid_;
};
