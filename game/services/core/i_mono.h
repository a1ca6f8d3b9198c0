#pragma once
#include "engine/core/callback.h"
#include "engine/core/routine.h"

using PauseAction = engine::Callback<void(bool)>;

// The update host as plain objects see it: per-frame and pause listeners, frame routines.
class IMono {
 public:
  virtual ~IMono() = default;
  virtual void AddPauseListener(const PauseAction& pauseAction) = 0;
  virtual void AddUpdateListener(const engine::Action& updateAction) = 0;
  virtual void RemoveUpdateListener(const engine::Action& updateAction) = 0;
  virtual engine::RoutineHandle AttachRoutine(engine::Routine enumerator) = 0;
  virtual void KillRoutine(engine::RoutineHandle handle) = 0;
};
