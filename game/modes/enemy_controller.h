#pragma once
#include "game/session/i_controller.h"

// An empty shell for a game mode's enemy spawner: it spawns nothing.
class EnemyController : public IController {
 public:
  explicit EnemyController(GameData& gameData) : gameData(&gameData) {}
  void SpawnEnemies() {}
  void Execute() override {}
  void Destroy() override {}

  GameData* gameData;
};
