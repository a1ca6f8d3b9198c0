#pragma once
#include <cstdint>

#include "game/session/i_controller.h"

// An empty shell for a game mode's end board step: it keeps the layer mask it would test against
// and does nothing.
class EndboardController : public IController {
 public:
  explicit EndboardController(GameData& gameData);
  void Execute() override {}
  void Destroy() override {}

  GameData* gameData;
  std::uint32_t eblayerMask;  // the "Endboard" layer
};
