/*
 * Relays name, tag and transform queries to the owning object and turns enabled-flag changes into
 * OnEnable and OnDisable calls, while routines go to the shared scheduler with this component as
 * owner.
 */
#include "engine/core/component.h"

#include "engine/core/log.h"
#include "engine/core/scene.h"

namespace engine {

Component::~Component() = default;

Transform& Component::transform() const { return gameObject_->transform(); }
const std::string& Component::name() const { return gameObject_->name(); }
const std::string& Component::tag() const { return gameObject_->tag(); }
bool Component::CompareTag(std::string_view tag) const { return gameObject_->CompareTag(tag); }

bool Component::isActiveAndEnabled() const {
  return !destroyed() && enabled_ && gameObject_->activeInHierarchy();
}

void Component::setEnabled(bool enabled) {
  if (enabled_ == enabled || destroyed()) return;
  enabled_ = enabled;
  // The flag is kept even when no callback may run yet; GameObject's Attach and Activate read it
  // after Awake.
  if (!gameObject_->activeInHierarchy() || !awoken_) return;
  if (enabled && !live_) {
    // Set before the callback, so a setEnabled(false) made inside OnEnable finds the component
    // live and runs OnDisable.
    live_ = true;
    OnEnable();
    gameObject_->scene().QueueStart(*this);
  } else if (!enabled && live_) {
    live_ = false;
    OnDisable();
  }
}

RoutineHandle Component::StartRoutine(Routine routine) {
  if (destroyed() || !gameObject_->activeInHierarchy()) {
    Log::Warning("Routine not started: '" + name() + "' is inactive");
    return {};
  }
  return RoutineScheduler::Get().Start(std::move(routine), this);
}

void Component::StopRoutine(RoutineHandle handle) { RoutineScheduler::Get().Stop(handle); }
void Component::StopAllRoutines() { RoutineScheduler::Get().StopAll(this); }

}  // namespace engine
