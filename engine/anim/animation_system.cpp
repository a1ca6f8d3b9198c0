#include "engine/anim/animation_system.h"

#include <memory>

#include "engine/anim/animator.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"

namespace engine {

namespace {
struct State {
  std::vector<Animator*> live;
  std::vector<Animator*> pass;  // reused snapshot: no allocation per frame
  std::weak_ptr<int> hookToken;
};
State& S() {
  static State s;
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
  for (Animator* a : s.pass) {
    if (a->liveSlot_ >= 0) a->Tick(deltaTime);
  }
}

}  // namespace engine
