#include "engine/anim/animation_system.h"

#include <atomic>
#include <cstdint>
#include <memory>

#include "engine/anim/animator.h"
#include "engine/anim/character_rig.h"
#include "engine/core/prefetch.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/jobs/parallel.h"
#include "engine/render/mesh_renderer.h"

namespace engine {

namespace {
// How an animator steps this frame, as the pass found it before any stepped.
enum Way : std::uint8_t { kMain, kAlone, kAloneWithGoals };

struct State {
  std::vector<Animator*> live;
  std::vector<std::uint8_t> liveWay;  // per live animator, as its last step left it
  std::vector<Animator*> pass;        // reused snapshot: no allocation per frame
  std::vector<std::uint8_t> way;      // a Way per pass entry
  std::vector<Animator*> parallel;    // bodies posed on worker threads this frame
  std::atomic<bool> deferred{false};
  std::weak_ptr<int> hookToken;
};
// Never destroyed: animators may be torn down by other statics at exit.
State& S() {
  static State& s = *new State();
  return s;
}

// After the tweens (order 0), so goals that follow tweened objects see this frame's values.
constexpr int kHookOrder = 100;
// How many animators ahead the walks ask for memory.
constexpr std::size_t kAhead = 8;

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
  S().liveWay.push_back(kMain);  // until a step has seen it
}

void AnimationSystem::Remove(int& slot) {
  if (slot < 0) return;
  auto& list = S().live;
  auto& way = S().liveWay;
  const auto i = static_cast<std::size_t>(slot);
  list[i] = list.back();
  way[i] = way.back();
  list[i]->liveSlot_ = slot;
  list.pop_back();
  way.pop_back();
  slot = -1;
}

const std::vector<Animator*>& AnimationSystem::live() {
  return S().live;
}

void AnimationSystem::PrefetchRig(const CharacterRig* rig) {
  // Only what stepping reads: the binding and the renderer, at the end of the slot table.
  if (rig) Prefetch<128>(&rig->sharesPoses_);
}

void AnimationSystem::NoteWay(const Animator& a) {
  if (a.liveSlot_ < 0) return;
  S().liveWay[static_cast<std::size_t>(a.liveSlot_)] = !a.CanStepAlone() ? kMain
                                                       : a.ikActive()    ? kAloneWithGoals
                                                                         : kAlone;
}

void AnimationSystem::Step(float deltaTime) {
  State& s = S();
  // Listeners may enable or disable animators; objects destroyed meanwhile stay allocated
  // until the end of the frame, and the slot tells whether one is still live.
  s.pass.assign(s.live.begin(), s.live.end());
  s.way.assign(s.liveWay.begin(), s.liveWay.end());
  // Animators with listeners run game code and hierarchy bodies move transforms that child
  // objects share: those step here, in order. The others (a crowd of clones on model
  // bodies) touch only their own state and their renderer's part poses and step on worker
  // threads afterwards, so they see whatever the first group changed this frame. Which is
  // which each animator's last step noted, so a crowd costs this loop no visit of its own;
  // what changed since (a listener added, a goal set), a worker finds and leaves to the
  // main thread.
  s.parallel.clear();
  bool goals = false;
  for (std::size_t i = 0; i < s.pass.size(); ++i) {
    Animator* a = s.pass[i];
    if (s.way[i] != kMain) {
      s.parallel.push_back(a);
      goals = goals || s.way[i] == kAloneWithGoals;
      continue;
    }
    if (a->liveSlot_ < 0) continue;
    a->Advance(deltaTime);
    if (a->liveSlot_ >= 0 && a->PrepareRig()) {
      a->rig_->WarmSpace();
      a->PoseRig();
    }
    NoteWay(*a);
  }
  // The transforms the IK goals are measured in are final now; fill their caches here so
  // the workers only read them.
  for (std::size_t i = 0; goals && i < s.pass.size(); ++i) {
    if (s.way[i] == kAloneWithGoals && s.pass[i]->liveSlot_ >= 0 && s.pass[i]->rig_)
      s.pass[i]->rig_->WarmSpace();
  }
  s.deferred.store(false, std::memory_order_relaxed);
  Jobs::ParallelFor(
      s.parallel.size(),
      [&s, deltaTime](std::size_t i) {
        // A crowd's animators and rigs lie all over the heap: ask for them a few steps ahead.
        const std::size_t n = s.parallel.size();
        if (i + 3 * kAhead < n) Prefetch(s.parallel[i + 3 * kAhead]);
        if (i + 2 * kAhead < n) {
          const Animator* ahead = s.parallel[i + 2 * kAhead];
          PrefetchRig(ahead->rig_);
          Prefetch<64>(ahead->layers_.data());
        }
        if (i + kAhead < n && s.parallel[i + kAhead]->rig_)
          Prefetch(s.parallel[i + kAhead]->rig_->rendererAt_);
        Animator& a = *s.parallel[i];
        a.StepAlone(deltaTime);
        if (a.deferred_ != Animator::Deferred::None) {
          s.deferred.store(true, std::memory_order_relaxed);
        } else {
          NoteWay(a);
        }
      },
      32);
  if (!s.deferred.load(std::memory_order_relaxed)) return;
  // What a worker could not do safely (a listener added meanwhile, a body that went away) is
  // finished here, where listeners and logging may run.
  for (Animator* a : s.parallel) {
    const auto deferred = a->deferred_;
    if (deferred == Animator::Deferred::None) continue;
    a->deferred_ = Animator::Deferred::None;
    if (deferred == Animator::Deferred::Step) a->Advance(deltaTime);
    if (a->liveSlot_ >= 0 && a->PrepareRig()) {
      a->rig_->WarmSpace();
      a->PoseRig();
    }
    NoteWay(*a);
  }
}

}  // namespace engine
