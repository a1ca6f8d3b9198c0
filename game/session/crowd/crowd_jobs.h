#pragma once
// The two per-clone jobs of the crowd step. Each writes only its own clone's slots and
// transform, so they run on any number of worker threads with the same results.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/transform.h"
#include "engine/math/math.h"
#include "game/session/crowd/neighbor_grid.h"
#include "game/session/data/game_enums.h"

// Snapshot of one clone: its world position and rotation.
struct UpdateBoidJob {
  std::vector<engine::Vec3>* positions = nullptr;
  std::vector<engine::Quat>* rotations = nullptr;
  // The sum of all positions; formed after the parallel part, in index order (Sum()).
  engine::Vec3* positionSum = nullptr;

  void Execute(std::size_t index, const engine::Transform& transform) const;
  // positionSum = positions[0] + positions[1] + ... in that order.
  void Sum() const;
};

// Steering of one clone: separation from its neighbours, seeking the leader's predicted
// position, keeping to the ground; then the new velocity, position and rotation.
struct FlockingJob {
  float deltaTime = 0.0f;
  std::vector<engine::Vec3>* velocities = nullptr;
  const std::vector<engine::Vec3>* positions = nullptr;
  const std::vector<engine::Quat>* rotations = nullptr;
  engine::Vec3 controllerForward{0.0f};  // carried, not used by the step
  engine::Vec3 controllerPosition{0.0f};
  engine::Quat controllerRotation{1, 0, 0, 0};
  engine::Vec3 playerDisplacementLastFrame{0.0f};
  float RotationCoeff = 4.0f;  // carried, not used by the step
  float neighborDist = 1.5f;
  float speed = 12.0f;
  float groundY = -15.0f;
  CharacterState characterState = CharacterState::Idle;
  const engine::Vec3* positionSum = nullptr;
  // Lists each clone's neighbours within neighborDist in index order (built over positions).
  const NeighborGrid* grid = nullptr;

  static engine::Vec3 Limit(engine::Vec3 inVec, float maxForce);

  // Steers the clone at grid position `member` (see NeighborGrid::MemberAt): updates its
  // velocity and returns its new world pose.
  void Steer(std::size_t member, std::vector<std::uint32_t>& scratch, engine::Vec3& newPosition,
             engine::Quat& newRotation) const;
  // Steer() the clone `index` (which the grid holds as `member`) and move its transform.
  void Execute(std::size_t member, engine::Transform& transform, std::vector<std::uint32_t>& scratch) const;
};
