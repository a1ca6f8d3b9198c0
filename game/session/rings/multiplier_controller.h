#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/list_snapshots.h"
#include "engine/core/routine.h"
#include "game/session/i_controller.h"

class CharacterViewController;
class CloneViewController;
class GameData;
class Mono;
class MultiplierViewController;

// Gives every character its starting crowd and, during play, adds a ring's value in clones
// to the player's crowd the first time one of the player's clones passes through the ring.
class MultiplierController : public IController {
 public:
  explicit MultiplierController(GameData& gameData);
  void Execute() override;
  void Destroy() override {}

  void SpawnClones();
  // Makes k clones around the character, at most batchSize per frame.
  engine::Routine MultiplyPlayer(CharacterViewController* character, int k);
  engine::Routine SendPassersToMultiplier(std::vector<CloneViewController*> passers, int mulVal);
  void SetupRings();

 private:
  static engine::Routine SpawnClonesRoutine(GameData* data, int batch,
                                            CharacterViewController* character, int k);

  GameData* gameData;
  std::uint32_t playerLayerMask = 0;
  Mono* monoService = nullptr;
  std::int32_t batchSize = 8;
  engine::ListSnapshots<MultiplierViewController*> ringPasses_;
};
