#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/list_snapshots.h"
#include "engine/core/scene.h"

namespace engine {

// The frame phases that engine modules hook into (physics, tweens, rendering, input...).
enum class Phase {
  Input,        // before anything else in the frame
  FixedStep,    // once per fixed step, after the components' FixedUpdate (physics, contacts)
  AfterUpdate,  // after Update and the routines (tweens)
  Render,       // after LateUpdate
  EndOfFrame,   // after the end-of-frame routines
};

// The engine loop: owns the active scene and steps frames in a fixed order:
// input -> fixed steps (FixedUpdate, physics, contacts) -> Start / Update -> routines ->
// tweens -> LateUpdate -> render -> end-of-frame routines -> free destroyed objects.
class Runtime {
 public:
  static Runtime& Get();

  Scene& scene() { return *scene_; }

  // One frame with the given real frame time (the headless app passes 1/60).
  void StepFrame(float unscaledDelta);

  int AddHook(Phase phase, std::function<void()> fn, int order = 0);
  void RemoveHook(int id);

  // Application focus: sends OnApplicationPause to every live component once per change.
  void SetApplicationPaused(bool paused);
  bool applicationPaused() const { return paused_; }

  // Destroys every object, stops every routine, clears the hooks and the clock; for tests.
  void Reset();

 private:
  Runtime();
  struct Hook {
    int id;
    Phase phase;
    int order;
    std::function<void()> fn;
  };
  void RunHooks(Phase phase);

  std::unique_ptr<Scene> scene_;
  // Shared, so that the copy each pass walks is a list of pointers (no copies of the hooks'
  // callables, which may allocate); a hook removed during a pass lives until the pass ends.
  std::vector<std::shared_ptr<const Hook>> hooks_;
  ListSnapshots<std::shared_ptr<const Hook>> passes_;
  int nextHook_ = 1;
  double fixedAccumulator_ = 0.0;
  bool paused_ = false;
};

}  // namespace engine
