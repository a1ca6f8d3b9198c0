/*
 * Steps coroutines through the frame phases of the engine. An awaiter records through
 * detail::Suspend what its routine waits for; the scheduler checks that record in two passes per
 * frame and resumes the routine once the wait is over. passDepth_ counts the passes and resumes on
 * the stack, and while it is above zero, stopped routines are only marked and a later Sweep frees
 * them.
 */
#include "engine/core/routine.h"

#include <algorithm>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/core/time.h"

namespace engine {

namespace {
std::uint64_t g_suspendSeq = 0;
}

// The exception ends only the routine that threw: it goes on to its final suspension, which hands
// control back to a waiting parent as after a normal end.
void Routine::promise_type::unhandled_exception() {
  try {
    throw;
  } catch (const std::exception& e) {
    Log::Error(std::string("Routine stopped by an exception: ") + e.what());
  } catch (...) {
    Log::Error("Routine stopped by an unknown exception");
  }
}

namespace detail {
void Suspend(Routine::promise_type& p, Routine::Wait wait, double until) {
  p.wait = wait;
  p.until = until;
  p.frame = Time::frameCount();
  p.seq = ++g_suspendSeq;
}
double GameClock() { return Time::time(); }
double RealClock() { return Time::unscaledTime(); }
}  // namespace detail

// Held by unique_ptr, so a reference to an entry stays valid when a routine starts another and the
// vector grows.
struct RoutineScheduler::Entry {
  std::uint64_t id;
  Routine::Handle root;
  Component* owner;
  std::weak_ptr<const void> ownerLife;
  bool hasOwner;
  bool stopped = false;
  bool running = false;

  // Follows the child links to the innermost nested routine, the one that is actually suspended.
  // When it ends, the same resume carries on into its parent.
  Routine::Handle Leaf() const {
    Routine::Handle h = root;
    while (h.promise().child) h = h.promise().child;
    return h;
  }
  bool finished() const { return root.done(); }
};

RoutineScheduler& RoutineScheduler::Get() {
  static RoutineScheduler scheduler;
  return scheduler;
}

RoutineHandle RoutineScheduler::Start(Routine routine, Component* owner) {
  if (!routine.valid()) return {};
  auto e = std::make_unique<Entry>();
  e->id = nextId_++;
  e->root = routine.release();
  e->owner = owner;
  e->hasOwner = owner != nullptr;
  if (owner) e->ownerLife = owner->lifeToken();
  Entry& ref = *e;
  entries_.push_back(std::move(e));
  Resume(ref);
  // Copied before Sweep, which frees the entry if the first step already finished.
  const RoutineHandle handle{ref.id};
  if (passDepth_ == 0) Sweep();
  return handle;
}

void RoutineScheduler::Resume(Entry& e) {
  if (e.stopped || e.finished()) return;
  e.running = true;
  ++passDepth_;
  e.Leaf().resume();
  --passDepth_;
  e.running = false;
}

void RoutineScheduler::Stop(RoutineHandle handle) {
  for (auto& e : entries_) {
    if (e->id == handle.id) e->stopped = true;
  }
  if (passDepth_ == 0) Sweep();
}

void RoutineScheduler::StopAll(const Component* owner) {
  for (auto& e : entries_) {
    // Only addresses are compared; hasOwner keeps a null argument from stopping ownerless
    // routines.
    if (e->hasOwner && e->owner == owner) e->stopped = true;
  }
  if (passDepth_ == 0) Sweep();
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
  for (const auto& e : entries_) {
    if (e->id == handle.id) return !e->stopped && !e->finished();
  }
  return false;
}

std::size_t RoutineScheduler::count() const {
  return static_cast<std::size_t>(std::count_if(entries_.begin(), entries_.end(), [](const auto& e) {
    return !e->stopped && !e->finished();
  }));
}

void RoutineScheduler::Sweep() {
  // A routine is freed only when no resume is on the stack: a routine may stop itself.
  std::erase_if(entries_, [](const std::unique_ptr<Entry>& e) {
    const bool ownerGone = e->hasOwner && e->ownerLife.expired();
    if (e->stopped || ownerGone || e->finished()) {
      if (!e->running) {
        // A nested routine awaited as a temporary lives in its parent's frame, so it is destroyed
        // along with the root.
        e->root.destroy();
        return true;
      }
    }
    return false;
  });
}

void RoutineScheduler::ResumeFramePhase() {
  const std::int64_t frame = Time::frameCount();
  const double now = Time::time();
  const double realNow = Time::unscaledTime();
  // New routines started during the pass wait for the next one.
  const std::size_t n = entries_.size();
  ++passDepth_;
  for (std::size_t i = 0; i < n && i < entries_.size(); ++i) {
    Entry& e = *entries_[i];
    if (e.stopped || e.finished() || (e.hasOwner && e.ownerLife.expired())) continue;
    auto& p = e.Leaf().promise();
    if (p.frame >= frame) continue;  // suspended in this frame
    bool ready = false;
    switch (p.wait) {
      case Routine::Wait::NextFrame: ready = true; break;
      // A 0.5 second wait begun at 2.0 has until = 2.5 and ends in the first pass at or after that
      // time.
      case Routine::Wait::Seconds: ready = now >= p.until; break;
      case Routine::Wait::RealSeconds: ready = realNow >= p.until; break;
      case Routine::Wait::Until: ready = p.predicate && p.predicate(); break;
      default: break;
    }
    if (ready) Resume(e);
  }
  --passDepth_;
  Sweep();
}

void RoutineScheduler::ResumeEndOfFramePhase() {
  const std::uint64_t passSeq = g_suspendSeq;
  const std::size_t n = entries_.size();
  ++passDepth_;
  for (std::size_t i = 0; i < n && i < entries_.size(); ++i) {
    Entry& e = *entries_[i];
    if (e.stopped || e.finished() || (e.hasOwner && e.ownerLife.expired())) continue;
    auto& p = e.Leaf().promise();
    // A wait begun during this pass has a larger seq and is left for the next one: with passSeq 7,
    // number 8 stays suspended.
    if (p.wait == Routine::Wait::EndOfFrame && p.seq <= passSeq) Resume(e);
  }
  --passDepth_;
  Sweep();
}

void RoutineScheduler::Clear() {
  for (auto& e : entries_) e->stopped = true;
  if (passDepth_ == 0) Sweep();
}

}  // namespace engine
