/*
 * Waits for the game-start event, then moves the object in fixed steps. The event is heard only
 * while enabled, but shouldRun survives a disable, so running resumes on the next enable.
 */
#include "game/debug/behaviours/auto_runner.h"

#include <algorithm>

#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "game/menus/legacy/vl_player_events.h"
#include "game/views/animation/player_animation_controller.h"

void AutoRunner::Awake() {
  pac = GetComponentInChildren<PlayerAnimationController>(true);
  // Taken once, so turning the object later does not bend its course.
  runningDirection = transform().forward();
}

void AutoRunner::OnEnable() {
  VLPlayerEvents::OnGameStart.Add(engine::Action(this, &AutoRunner::StartRunning));
}

void AutoRunner::OnDisable() {
  VLPlayerEvents::OnGameStart.Remove(engine::Action(this, &AutoRunner::StartRunning));
}

void AutoRunner::StartRunning() {
  SetRun(true);
}

void AutoRunner::SetRun(bool run) {
  if (run == shouldRun) return;
  shouldRun = run;
  if (pac) pac->SetAnimationState(run ? PlayerAnimationState::Run : PlayerAnimationState::Idle);
}

void AutoRunner::FixedUpdate() {
  if (!shouldRun) return;
  // Scales the speed: 0.5 runs at half of moveSpeed, 0 stands still.
  const float k = std::clamp(movK, 0.0f, 1.0f);
  transform().setPosition(transform().position() +
                          k * (runningDirection * moveSpeed * engine::Time::fixedDeltaTime()));
}
