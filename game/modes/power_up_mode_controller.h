#pragma once
#include "game/services/core/event_payload.h"
#include "game/session/i_controller.h"

// The timed power-up: POWER_MODE_START (re)starts a countdown of powerModeDuration real
// seconds; POWER_MODE_STOP is published once, on the frame it runs out.
class PowerUpModeController : public IController {
 public:
  explicit PowerUpModeController(GameData& gameData);

  void OnPowerModeStart(const EventPayload* obj);
  void Execute() override;
  void ResetPowerUp();
  void Destroy() override;

  GameData* gameData;
  bool powerModeOn = false;
};
