/*
 * Keeps the two listener lists and runs delayed actions as coroutines. Adding and removing go
 * through shared templates that compare callbacks for equality, and Update and OnApplicationPause
 * each call a snapshot of their own list. Delayed calls are built by free coroutine functions and
 * do nothing until they are attached.
 */
#include "game/services/core/mono_service.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "engine/core/list_snapshots.h"
#include "engine/core/log.h"

namespace {
template <class C>
void AddUnique(std::vector<C>& list, const C& callback, const char* what) {
  // Refused here, because an empty callback would otherwise be invoked on every pass.
  if (!callback) {
    engine::Log::Warning(std::string("MonoService: ignored an empty ") + what);
    return;
  }
  if (std::find(list.begin(), list.end(), callback) == list.end()) list.push_back(callback);
}

template <class C>
void RemoveEqual(std::vector<C>& list, const C& callback) {
  // Erasing one match is enough, since AddUnique never stores two equal callbacks.
  const auto it = std::find(list.begin(), list.end(), callback);
  if (it != list.end()) list.erase(it);
}

// The parameters are taken by value so that the coroutine frame owns them; references could dangle
// by the time the wait ends.
engine::Routine DelayedCallRoutine(float val, engine::Action action) {
  co_await engine::WaitForSeconds{val};
  if (action) action();
}

engine::Routine FrameCountRoutine(float val, engine::Action action) {
  // The count is compared as a float, so fractions round up: 2.5 waits for i = 0, 1 and 2, three
  // frames, while 0 or less skips the loop.
  for (std::int32_t i = 0; static_cast<float>(i) < val; ++i) co_await engine::EndOfFrame{};
  if (action) action();
}
}  // namespace

void MonoService::AddPauseListener(const PauseAction& pauseAction) {
  AddUnique(pauseListeners_, pauseAction, "pause listener");
}
void MonoService::RemovePauseListener(const PauseAction& pauseAction) {
  RemoveEqual(pauseListeners_, pauseAction);
}
void MonoService::AddUpdateListener(const engine::Action& updateAction) {
  AddUnique(updatelisteners_, updateAction, "update listener");
}
void MonoService::RemoveUpdateListener(const engine::Action& updateAction) {
  RemoveEqual(updatelisteners_, updateAction);
}

engine::RoutineHandle MonoService::AttachRoutine(engine::Routine enumerator) {
  return StartRoutine(std::move(enumerator));
}
void MonoService::KillRoutine(engine::RoutineHandle handle) {
  StopRoutine(handle);
}

engine::Routine MonoService::DelayedCall(float val, engine::Action action) {
  return DelayedCallRoutine(val, std::move(action));
}
engine::Routine MonoService::DelayedCallByFrame(float val, engine::Action action) {
  return FrameCountRoutine(val, std::move(action));
}

void MonoService::Update() {
  if (updatelisteners_.empty()) return;
  static engine::ListSnapshots<engine::Action> passes;
  // Listeners may add or remove entries while they run, which could invalidate iterators into the
  // live list, so the loop walks the snapshot.
  const auto listeners = passes.Take(updatelisteners_);
  for (const engine::Action& listener : listeners.items()) listener();
}

void MonoService::OnApplicationPause(bool pauseState) {
  if (pauseListeners_.empty()) return;
  static engine::ListSnapshots<PauseAction> passes;
  const auto listeners = passes.Take(pauseListeners_);
  for (const PauseAction& listener : listeners.items()) listener(pauseState);
}
