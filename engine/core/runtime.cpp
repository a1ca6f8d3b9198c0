/*
 * Drives one frame at a time: scene callbacks, routines and hooks run in the order set by
 * StepFrame, and objects destroyed along the way are freed last. Frame time gathers in
 * fixedAccumulator_ and is spent in whole fixed steps. Reset brings the loop back to an empty
 * scene without hooks.
 */
#include "engine/core/runtime.h"

#include <algorithm>

#include "engine/core/application.h"
#include "engine/core/routine.h"
#include "engine/core/time.h"

namespace engine {

Runtime& Runtime::Get() {
  static Runtime runtime;
  return runtime;
}

Runtime::Runtime() : scene_(std::make_unique<Scene>()) {}

int Runtime::AddHook(Phase phase, std::function<void()> fn, int order) {
  const int id = nextHook_++;
  hooks_.push_back(std::make_shared<const Hook>(Hook{id, phase, order, std::move(fn)}));
  // The sort is stable, so hooks of equal order run in the order they were added.
  std::stable_sort(hooks_.begin(), hooks_.end(),
                   [](const auto& a, const auto& b) { return a->order < b->order; });
  return id;
}

void Runtime::RemoveHook(int id) {
  std::erase_if(hooks_, [id](const auto& h) { return h->id == id; });
}

void Runtime::RunHooks(Phase phase) {
  // A hook may add or remove hooks; this pass still walks the list as it stood here.
  const auto pass = passes_.Take(hooks_);
  for (const auto& h : pass.items()) {
    if (h->phase == phase) h->fn();
  }
}

void Runtime::StepFrame(float unscaledDelta) {
  Time::BeginFrame(unscaledDelta);
  RunHooks(Phase::Input);
  scene_->RunPendingStarts();

  // With a step of 0.02, a frame of 0.05 runs two steps and carries 0.01 over.
  fixedAccumulator_ += Time::deltaTime();
  const double step = Time::fixedDeltaTime();
  // A small tolerance keeps one step per frame when the frame time equals the step.
  int steps = 0;
  while (fixedAccumulator_ + 1e-7 >= step && steps < 8) {
    fixedAccumulator_ -= step;
    ++steps;
    Time::BeginFixedStep();
    scene_->RunFixedUpdate();
    RunHooks(Phase::FixedStep);
    Time::EndFixedStep();
  }
  if (steps == 8) fixedAccumulator_ = 0.0;  // far behind: drop the backlog

  // Components queued during the fixed steps get their Start before their first Update.
  scene_->RunPendingStarts();
  scene_->RunUpdate();
  RoutineScheduler::Get().ResumeFramePhase();
  RunHooks(Phase::AfterUpdate);
  scene_->RunLateUpdate();
  RunHooks(Phase::Render);
  RoutineScheduler::Get().ResumeEndOfFramePhase();
  RunHooks(Phase::EndOfFrame);
  scene_->FreeDestroyed();
}

void Runtime::SetApplicationPaused(bool paused) {
  if (paused == paused_) return;
  paused_ = paused;
  Application::NotifyPause(paused);
  scene_->SendApplicationPause(paused);
}

void Runtime::Reset() {
  // Routines go first, while the objects they may refer to still exist.
  RoutineScheduler::Get().Clear();
  scene_->Unload();
  for (Transform* t : std::vector<Transform*>(scene_->persistentRoots())) {
    GameObject::Destroy(&t->gameObject());
  }
  scene_->FreeDestroyed();
  scene_ = nullptr;
  scene_ = std::make_unique<Scene>();
  hooks_.clear();
  fixedAccumulator_ = 0.0;
  paused_ = false;
  Time::Reset();
}

}  // namespace engine
