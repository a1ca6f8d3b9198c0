#pragma once
#include <cstdint>
#include <vector>

#include "engine/physics/physics.h"
#include "game/session/crowd/flock_pass.h"
#include "game/session/i_controller.h"

class CharacterViewController;
class CloneViewController;
class GameData;

// Moves every crowd once per frame: snapshots its clones, flocks them after their leader
// (the player's crowd also carried by the player's own displacement), and for the player's
// crowd casts a sphere ahead of every clone: a clone whose path touches an obstacle or an
// enemy clone dies, taking the enemy clone with it. Also records each crowd's mean position
// and length along the course, which the battle step reads next frame.
class CloneController : public IController {
 public:
  explicit CloneController(GameData& gameData);
  void Execute() override;
  void Destroy() override {}

 private:
  void StepCrowd(CharacterViewController& character, CharacterState playerState, float dt);
  // In parallel: each clone's transform into transforms_, its velocity and where it lives
  // into velocities_ and velocitySlots_, and its world pose into the pass's snapshot.
  void GatherAndSnapshot(const std::vector<CloneViewController*>& clones);
  // In parallel, from the snapshot: the player's casts into casts_ (when `casts`), and the
  // crowd's front along the course, which it returns.
  float ReadSnapshot(bool casts, float castLength);
  void ResolveDeaths(CharacterViewController& player);
  void KillFallenClones(CharacterViewController& character, float killY);

  GameData* gameData;
  std::uint32_t playerLayerMask = 0;
  std::uint32_t groundLayerMask = 0;
  std::uint32_t obstacleLayer = 0;
  std::uint32_t enemyLayer = 0;

  // Per-frame arrays, reused crowd after crowd so steady play allocates nothing.
  FlockPass pass_;
  std::vector<engine::Transform*> transforms_;
  std::vector<float> frontParts_;
  std::vector<engine::Vec3> velocities_;
  std::vector<engine::Vec3*> velocitySlots_;
  std::vector<engine::SphereCastCommand> casts_;
  std::vector<engine::RaycastHit> hits_;
  std::vector<CloneViewController*> killedEnemies_;
};
