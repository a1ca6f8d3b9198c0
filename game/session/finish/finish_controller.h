#pragma once
#include <cstdint>

#include "game/session/i_controller.h"

namespace engine {
class Collider;
}
class GameData;

// Closes the loop of a level: touching the finish line ends the player's control and starts
// the final fight with the main enemy; the level is lost when the player's crowd is gone
// (checked first) and won when the main enemy's crowd is gone.
class FinishController : public IController {
 public:
  explicit FinishController(GameData& gameData);
  void Execute() override;
  void Destroy() override {}

 private:
  GameData* gameData;
  std::uint32_t playerLayerMask = 0;
  engine::Collider* finishLineCollider = nullptr;
};
