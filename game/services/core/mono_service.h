#pragma once
#include <vector>

#include "engine/core/callback.h"
#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "game/services/core/i_mono.h"

// The update host component: calls its update listeners every frame and its pause listeners
// when the application is paused or resumed, and runs frame routines for plain objects.
// Each pass walks a copy of its list, so a listener added during a pass is first called on
// the next one, and one removed during a pass is still called by it if not yet reached.
class MonoService : public engine::Component {
 public:
  MonoService() = default;

  // Adding a listener that is already in the list (same target and method) does nothing.
  void AddPauseListener(const PauseAction& pauseAction);
  void RemovePauseListener(const PauseAction& pauseAction);
  void AddUpdateListener(const engine::Action& updateAction);
  void RemoveUpdateListener(const engine::Action& updateAction);

  engine::RoutineHandle AttachRoutine(engine::Routine enumerator);
  void KillRoutine(engine::RoutineHandle handle);

  // Routines built here are not started: the caller starts them (Mono does, on this host).
  // Calls `action` once `val` seconds of game time have passed; it always waits at least one
  // frame, so the action never runs within the frame of the start.
  engine::Routine DelayedCall(float val, engine::Action action);
  // Calls `action` after ceil(val) end-of-frame waits; val <= 0 calls it within the start.
  engine::Routine DelayedCallByFrame(float val, engine::Action action);

  const std::vector<PauseAction>& pauseListeners() const { return pauseListeners_; }
  const std::vector<engine::Action>& updatelisteners() const { return updatelisteners_; }

  void Update() override;
  void OnApplicationPause(bool pauseState) override;
  const char* typeName() const override { return "MonoService"; }

 private:
  std::vector<PauseAction> pauseListeners_;
  std::vector<engine::Action> updatelisteners_;
};
