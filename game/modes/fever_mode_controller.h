#pragma once
#include "game/services/core/event_payload.h"
#include "game/session/i_controller.h"

// The fever meter: falls by feverAmountPerFrame every frame (each assignment publishes
// FEVER_UPDATED); a publication of requiredAmountForFever or more empties it and starts the
// fever timer, which counts down while the session's fever mode is on.
class FeverModeController : public IController {
 public:
  explicit FeverModeController(GameData& gameData);

  void OnFeverUpdated(const EventPayload* obj);
  void Execute() override;
  void Destroy() override;

  GameData* gameData;
};
