/*
 * Moves the engine's game speed one limited step per Execute toward the value the session asks
 * for. It measures in unscaled time, since scaled time would stand still at a game speed of 0 and
 * the speed could never rise again.
 */
#include "game/modes/time_scale_controller.h"

#include <cmath>

#include "engine/core/time.h"
#include "engine/math/math.h"
#include "game/session/data/game_data.h"

namespace {
constexpr float kCloseEnough = 0.01f;
constexpr float kMaxFallPerSecond = 1.0f;
constexpr float kMaxRisePerSecond = 5.0f;
}  // namespace

TimeScaleController::TimeScaleController(GameData& gameData)
    : gamedata(&gameData), timeScale(engine::Time::timeScale()) {}

void TimeScaleController::Execute() {
  if (!gamedata || !gamedata->sessionData()) return;
  const float current = engine::Time::timeScale();
  const float requested = gamedata->sessionData()->timeScale;
  timeScale = current;
  if (std::abs(current - requested) <= kCloseEnough) return;
  const float dt = engine::Time::unscaledDeltaTime();
  // Clamping the remaining difference also prevents overshoot. From 1 to 0 with a 0.02 s frame the
  // step is -0.02; from 0 to 1 it is 0.1; with 0.05 left to rise it is just 0.05.
  const float step =
      engine::Clamp(requested - current, -kMaxFallPerSecond * dt, kMaxRisePerSecond * dt);
  timeScale = current + step;
  engine::Time::setTimeScale(timeScale);
}
