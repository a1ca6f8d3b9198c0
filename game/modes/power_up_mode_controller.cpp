/*
 * Turns a start event into a countdown kept in the session, and its end into a stop event.
 * OnPowerModeStart only fills powerModeTimer; Execute notices the time, sets powerModeOn, counts
 * down and calls ResetPowerUp when nothing is left.
 */
#include "game/modes/power_up_mode_controller.h"

#include "engine/core/time.h"
#include "game/services/core/mini_bus.h"
#include "game/session/data/game_data.h"

PowerUpModeController::PowerUpModeController(GameData& gameData) : gameData(&gameData) {
  MiniBus::SubscribeToEvent(GameEvent::POWER_MODE_START,
                            GameEventHandler(this, &PowerUpModeController::OnPowerModeStart));
}

void PowerUpModeController::OnPowerModeStart(const EventPayload* /*obj*/) {
  SessionData* session = gameData->sessionData();
  // Assigned, not added: a second start with 2 s left of 5 gives 5 s, not 7.
  if (session) session->powerModeTimer = gameData->configData()->powerModeDuration;
}

void PowerUpModeController::Execute() {
  SessionData* session = gameData->sessionData();
  if (!session) return;
  const float t = session->powerModeTimer;
  if (t > 0.0f) {
    powerModeOn = true;
    // Real time: a slowed game does not stretch the power-up.
    session->powerModeTimer = t - engine::Time::unscaledDeltaTime();
  }
  // Tested after the subtraction, so the stop goes out in the frame that uses up the time: 0.01 s
  // less a 0.02 s frame gives -0.01. powerModeOn keeps a timer that never ran from publishing a
  // stop.
  if (session->powerModeTimer <= 0.0f && powerModeOn) {
    powerModeOn = false;
    ResetPowerUp();
  }
}

void PowerUpModeController::ResetPowerUp() {
  const EventPayload empty;
  MiniBus::PublishGameEvent(GameEvent::POWER_MODE_STOP, empty);
}

void PowerUpModeController::Destroy() {
  MiniBus::UnsubscribeFromEvent(GameEvent::POWER_MODE_START,
                                GameEventHandler(this, &PowerUpModeController::OnPowerModeStart));
}
