#pragma once
#include "game/session/i_controller.h"

// Eases the engine's game speed toward SessionData::timeScale: down by at most 1 and up by at
// most 5 per real second, until it is within 0.01 of the request.
class TimeScaleController : public IController {
 public:
  explicit TimeScaleController(GameData& gameData);

  void Execute() override;
  void Destroy() override {}

  GameData* gamedata;
  float timeScale;  // the last game speed seen or set
};
