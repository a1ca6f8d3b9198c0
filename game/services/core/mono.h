#pragma once
#include <concepts>
#include <type_traits>
#include <utility>

#include "engine/core/callback.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "game/services/core/i_mono.h"
#include "game/services/core/i_service.h"

class MonoService;

// The update-host service: OnInit creates the host component (a scene object "MonoService"
// that survives scene changes) and every call forwards to it. Adding listeners or starting
// routines before OnInit, or after the host object was destroyed, throws std::logic_error (a
// programming error); removing listeners or killing routines then does nothing.
class Mono : public IMono, public IService {
 public:
  void AddPauseListener(const PauseAction& pauseAction) override;
  void AddUpdateListener(const engine::Action& updateAction) override;
  void RemoveUpdateListener(const engine::Action& updateAction) override;
  engine::RoutineHandle AttachRoutine(engine::Routine enumerator) override;
  void KillRoutine(engine::RoutineHandle handle) override;
  void OnInit() override;
  // The host object stays.
  void OnDestroy() override {}

  void RemovePauseListener(const PauseAction& pauseAction);
  // Starts the host's delayed-call routines; the calls cannot be cancelled.
  void DelayedCall(float val, engine::Action action);
  void DelayedCallByFrame(float val, engine::Action action);
  // Any other callable (typically a lambda) is wrapped as an anonymous action.
  template <class F>
  requires(std::invocable<F&> &&
           !std::is_convertible_v<F, engine::Action>) void DelayedCall(float val, F&& action) {
    DelayedCall(val, engine::Action::Lambda(std::forward<F>(action)));
  }
  template <class F>
  requires(std::invocable<F&> &&
           !std::is_convertible_v<F, engine::Action>) void DelayedCallByFrame(float val,
                                                                              F&& action) {
    DelayedCallByFrame(val, engine::Action::Lambda(std::forward<F>(action)));
  }

  // The host component, or null before OnInit / after the host was destroyed.
  MonoService* monoService() const { return monoService_.get(); }

 private:
  MonoService& Host() const;
  engine::Ref<MonoService> monoService_;
};
