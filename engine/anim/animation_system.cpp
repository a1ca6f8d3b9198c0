#include "engine/anim/animation_system.h"

#include <memory>

#include "engine/anim/animator.h"
#include "engine/anim/character_rig.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/jobs/parallel.h"

namespace engine {

namespace {
struct State {
  std::vector<Animator*> live;
  std::vector<Animator*> pass;      // reused snapshot: no allocation per frame
  std::vector<Animator*> parallel;  // bodies posed on worker threads this frame
  std::weak_ptr<int> hookToken;
};
// Never destroyed: animators may be torn down by other statics at exit.
State& S() {
  static State& s = *new State();
  return s;
}

// After the tweens (order 0), so goals that follow tweened objects see this frame's values.
constexpr int kHookOrder = 100;

void EnsureInstalled() {
  State& s = S();
  if (!s.hookToken.expired()) return;
  auto token = std::make_shared<int>(0);
  s.hookToken = token;
  Runtime::Get().AddHook(
      Phase::AfterUpdate, [token] { AnimationSystem::Step(Time::deltaTime()); }, kHookOrder);
}
}  // namespace

void AnimationSystem::Add(Animator& animator, int& slot) {
  EnsureInstalled();
  if (slot >= 0) return;
  slot = static_cast<int>(S().live.size());
  S().live.push_back(&animator);
}

void AnimationSystem::Remove(int& slot) {
  if (slot < 0) return;
  auto& list = S().live;
  const auto i = static_cast<std::size_t>(slot);
  list[i] = list.back();
  list[i]->liveSlot_ = slot;
  list.pop_back();
  slot = -1;
}

const std::vector<Animator*>& AnimationSystem::live() {
  return S().live;
}

void AnimationSystem::Step(float deltaTime) {
  State& s = S();
  // Listeners may enable or disable animators; objects destroyed meanwhile stay allocated
  // until the end of the frame, and the slot tells whether one is still live.
  s.pass.assign(s.live.begin(), s.live.end());
  // Animators with listeners run game code and hierarchy bodies move transforms that child
  // objects share: those step here, in order. The others (a crowd of clones on model
  // bodies) touch only their own state and their renderer's part poses and step on worker
  // threads afterwards, so they see whatever the first group changed this frame.
  s.parallel.clear();
  for (Animator* a : s.pass) {
    if (a->liveSlot_ < 0) continue;
    if (a->CanStepAlone()) {
      s.parallel.push_back(a);
      continue;
    }
    a->Advance(deltaTime);
    if (a->liveSlot_ >= 0 && a->PrepareRig()) {
      a->rig_->WarmSpace();
      a->PoseRig();
    }
  }
  // The transforms the IK goals are measured in are final now; fill their caches here so
  // the workers only read them.
  for (Animator* a : s.parallel) {
    if (a->ikActive()) a->rig_->WarmSpace();
  }
  Jobs::ParallelFor(
      s.parallel.size(), [&s, deltaTime](std::size_t i) { s.parallel[i]->StepAlone(deltaTime); },
      32);
  // What a worker could not do safely (a listener added meanwhile, a body that went away) is
  // finished here, where listeners and logging may run.
  for (Animator* a : s.parallel) {
    const auto deferred = a->deferred_;
    a->deferred_ = Animator::Deferred::None;
    if (deferred == Animator::Deferred::Step) a->Advance(deltaTime);
    if (deferred != Animator::Deferred::None && a->liveSlot_ >= 0 && a->PrepareRig()) {
      a->rig_->WarmSpace();
      a->PoseRig();
    }
  }
}

}  // namespace engine
