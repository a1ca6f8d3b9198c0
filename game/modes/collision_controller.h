#pragma once
#include <cstdint>

#include "game/session/i_controller.h"

// An empty shell for a game mode's collision test against obstacles: it keeps the layer mask it
// would test against and does nothing.
class CollisionController : public IController {
 public:
  explicit CollisionController(GameData& gameData);
  void Execute() override {}
  void Destroy() override {}

  GameData* gameData;
  std::uint32_t obstacleLayerMask;  // the "Obstacle" layer
};
