#pragma once
#include <cstdint>

#include "game/session/i_controller.h"

// An empty shell for a game mode's flocking of the player crowd: it keeps the layer mask it would
// test against and does nothing.
class PlayerFlockController : public IController {
 public:
  explicit PlayerFlockController(GameData& gameData);
  void Execute() override {}
  void Destroy() override {}

  GameData* gameData;
  std::uint32_t playerLayerMask;  // the "Player" layer
};
