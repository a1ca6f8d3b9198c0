/*
 * Creates the host component and passes calls on to it through a Ref, which is read afresh on each
 * call because the host can be destroyed while the service remains. Calls that add work go through
 * Host, which insists on a live host, while removals and kills look at monoService and tolerate
 * its absence.
 */
#include "game/services/core/mono.h"

#include <stdexcept>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "game/services/core/dbg.h"
#include "game/services/core/log_color.h"
#include "game/services/core/mono_service.h"

void Mono::OnInit() {
  Dbg::Log(this, "Initialization of Mono Service", LogColor::WHITE);
  // Each run creates another host object and points monoService_ at it, so a second run would
  // leave earlier listeners and routines on the first host.
  engine::GameObject* host = engine::Scene::Active().CreateObject("MonoService");
  monoService_ = host->AddComponent<MonoService>();
  engine::GameObject::KeepAcrossScenes(host);
}

MonoService& Mono::Host() const {
  MonoService* host = monoService_.get();
  if (!host) {
    throw std::logic_error(
        "Mono: the update host does not exist (OnInit has not run or the host was destroyed)");
  }
  return *host;
}

// Removals and kills do nothing without a host: with no host there is nothing to undo, and
// teardown order at shutdown may have destroyed it first.
void Mono::AddPauseListener(const PauseAction& pauseAction) {
  Host().AddPauseListener(pauseAction);
}
void Mono::RemovePauseListener(const PauseAction& pauseAction) {
  if (MonoService* host = monoService()) host->RemovePauseListener(pauseAction);
}
void Mono::AddUpdateListener(const engine::Action& updateAction) {
  Host().AddUpdateListener(updateAction);
}
void Mono::RemoveUpdateListener(const engine::Action& updateAction) {
  if (MonoService* host = monoService()) host->RemoveUpdateListener(updateAction);
}

engine::RoutineHandle Mono::AttachRoutine(engine::Routine enumerator) {
  // Host is checked before the routine can start, so without a host the caller gets the exception
  // and nothing runs.
  return Host().AttachRoutine(std::move(enumerator));
}
void Mono::KillRoutine(engine::RoutineHandle handle) {
  if (MonoService* host = monoService()) host->KillRoutine(handle);
}

void Mono::DelayedCall(float val, engine::Action action) {
  MonoService& host = Host();
  // The host only builds the routine, so it must also be attached to run. The returned handle is
  // dropped, leaving nothing to pass to KillRoutine.
  host.AttachRoutine(host.DelayedCall(val, std::move(action)));
}

void Mono::DelayedCallByFrame(float val, engine::Action action) {
  MonoService& host = Host();
  host.AttachRoutine(host.DelayedCallByFrame(val, std::move(action)));
}
