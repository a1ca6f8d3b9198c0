/*
 * Runs the fever meter as a loop over the event bus: Execute lowers the meter, that assignment
 * publishes FEVER_UPDATED, and OnFeverUpdated hears it along with publications from elsewhere.
 * Destroy must undo the constructor's subscription, because the handler is bound to this object.
 */
#include "game/modes/fever_mode_controller.h"

#include "engine/core/time.h"
#include "engine/math/math.h"
#include "game/services/core/dbg.h"
#include "game/services/core/mini_bus.h"
#include "game/session/data/game_data.h"

FeverModeController::FeverModeController(GameData& gameData) : gameData(&gameData) {
  MiniBus::SubscribeToEvent(GameEvent::FEVER_UPDATED,
                            GameEventHandler(this, &FeverModeController::OnFeverUpdated));
}

void FeverModeController::OnFeverUpdated(const EventPayload* obj) {
  float fever = 0.0f;
  if (!obj || !obj->TryGet("fever", fever)) {
    Dbg::LogError(this, "FEVER_UPDATED without a \"fever\" value: ignored");
    return;
  }
  SessionData* session = gameData->sessionData();
  const ConfigData& config = *gameData->configData();
  if (!session || fever < config.requiredAmountForFever) return;
  // This assignment publishes FEVER_UPDATED again; with a meter of 0 the handler returns at the
  // threshold test, provided requiredAmountForFever is above 0.
  session->setFeverMeter(0.0f);
  session->feverTimer = config.feverModeDuration;
}

void FeverModeController::Execute() {
  SessionData* session = gameData->sessionData();
  if (!session) return;
  const ConfigData& config = *gameData->configData();
  if (session->isFeverModeOn) session->feverTimer -= engine::Time::deltaTime();
  // The clamp stops the fall at empty: a meter of 0.3 less a step of 0.5 gives 0, not -0.2.
  session->setFeverMeter(engine::Clamp(session->feverMeter() - config.feverAmountPerFrame, 0.0f,
                                       config.requiredAmountForFever));
}

void FeverModeController::Destroy() {
  MiniBus::UnsubscribeFromEvent(GameEvent::FEVER_UPDATED,
                                GameEventHandler(this, &FeverModeController::OnFeverUpdated));
}
