#pragma once
// The two per-clone jobs of the crowd step. Each writes only its own clone's slots and
// transform, so they run on any number of worker threads with the same results.
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/core/transform.h"
#include "engine/math/math.h"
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

// Moves clone transforms to world poses exactly as Transform::SetPositionAndRotation does,
// but inverts a parent's matrix and rotation once for a whole run of its children rather
// than once per child. One per thread: it caches the last parent it met.
class PoseWriter {
 public:
  // Returns the world y after the move.
  float Write(engine::Transform& transform, engine::Vec3 position, engine::Quat rotation);

 private:
  const engine::Transform* parent_ = nullptr;
  engine::Mat4 inverseMatrix_{1.0f};
  engine::Quat inverseRotation_{1, 0, 0, 0};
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
  // The underside of that ground, minus infinity when there is none. A clone below it is
  // beneath the platform and sinks rather than be pulled up through it; one carried down onto
  // the ground from above stops on its top.
  float groundUnderside = -std::numeric_limits<float>::infinity();
  CharacterState characterState = CharacterState::Idle;
  const engine::Vec3* positionSum = nullptr;
  // Per clone, the sum of unit vectors away from each neighbour within neighborDist, in
  // index order (NeighborGrid::SeparationSums over positions).
  const std::vector<engine::Vec3>* separationSums = nullptr;
  // Per clone, the noise of its personal top speed (PersonalNoise), when already known.
  const std::vector<float>* noise = nullptr;

  static engine::Vec3 Limit(engine::Vec3 inVec, float maxForce);
  // The noise behind clone `index`'s top speed: 2D Perlin noise at (index * 0.01 + deltaTime,
  // index), about 0..1.
  static float PersonalNoise(std::size_t index, float deltaTime);

  // Steers clone `index`: updates its velocity and returns its new world pose.
  void Steer(std::size_t index, engine::Vec3& newPosition, engine::Quat& newRotation) const;
  // Steer() for the four clones from `index` at once, with exactly the same numbers; the
  // poses go to newPositions[0..4) and newRotations[0..4).
  void SteerFour(std::size_t index, engine::Vec3* newPositions, engine::Quat* newRotations) const;
  // Steer() clone `index` and move its transform there.
  void Execute(std::size_t index, engine::Transform& transform, PoseWriter& writer) const;
};
