/*
 * Adds up frame time from each enable and switches the whole object off past the limit.
 */
#include "game/debug/behaviours/auto_deactivator.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"

void AutoDeactivator::OnEnable() {
  _timeElapsed = 0.0f;
}

void AutoDeactivator::Update() {
  _timeElapsed += engine::Time::deltaTime();
  if (_timeElapsed > duration) gameObject().SetActive(false);
}
