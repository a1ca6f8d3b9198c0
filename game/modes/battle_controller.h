#pragma once
#include "game/session/i_controller.h"

// An empty shell for a game mode's battle step: constructed and destroyed with the session,
// it does nothing.
class BattleController : public IController {
 public:
  explicit BattleController(GameData& gameData);
  void Execute() override {}
  void Destroy() override {}
};
