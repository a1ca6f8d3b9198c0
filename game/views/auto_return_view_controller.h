#pragma once
#include "engine/core/routine.h"
#include "game/views/view_controller.h"

// A short-lived effect: Show starts a wait of lifeTime seconds of game time, after which the
// object hands itself back to the pool. Deactivating the object first (a session-end Reset)
// ends the wait, so it is never returned twice; each Show starts a fresh wait.
class AutoReturnViewController : public ViewController {
 public:
  float lifeTime = 5.0f;

  void Show() override;

  const char* typeName() const override { return "AutoReturnViewController"; }

 private:
  engine::Routine ReturnAfterLifeTime();
  engine::RoutineHandle pending_;
};
