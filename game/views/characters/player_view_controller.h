#pragma once
#include "game/views/characters/character_view_controller.h"

namespace engine {
class ParticleSystem;
}

// The player's leader: marks itself as the PLAYER element and owns the speed streaks.
class PlayerViewController : public CharacterViewController {
 public:
  // Taken again at every Show, beside the record CharacterViewController takes at Link.
  // Named apart from the inherited `gameData` so neither hides the other.
  GameData* playerGameData = nullptr;
  engine::ParticleSystem* windFX = nullptr;  // editor-set streaks shown at high speed
  bool isWindFXPlaying = false;              // what windFX was last told

  void Link() override;
  void Show() override;
  void Reset() override;

  // Starts (with its children) or stops the streaks, only when the request changes.
  void EnableWindFX(bool shouldPlay);

  const char* typeName() const override { return "PlayerViewController"; }
};
