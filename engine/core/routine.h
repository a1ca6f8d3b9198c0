#pragma once
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

namespace engine {

class Component;

// Frame routines are C++20 coroutines returning Routine. Inside one:
//   co_await NextFrame{};            // resume after next frame's Update
//   co_await EndOfFrame{};           // resume after this frame has been drawn
//   co_await WaitForSeconds{0.5f};   // game time (timeScale applies); at least one frame
//   co_await WaitForSecondsRealtime{0.5f};
//   co_await WaitUntil{[&] { return done; }};
//   co_await OtherRoutine();         // run a nested routine to its end
class Routine {
 public:
  enum class Wait { None, NextFrame, EndOfFrame, Seconds, RealSeconds, Until };

  struct promise_type {
    Wait wait = Wait::None;
    double until = 0.0;
    std::int64_t frame = 0;  // frame of the suspension
    std::uint64_t seq = 0;   // suspension order, for end-of-frame passes
    std::function<bool()> predicate;
    std::coroutine_handle<promise_type> child;
    std::coroutine_handle<promise_type> parent;

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
        auto parent = h.promise().parent;
        if (parent) {
          parent.promise().child = nullptr;
          return parent;
        }
        return std::noop_coroutine();
      }
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, nullptr)) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      Reset();
      handle_ = std::exchange(o.handle_, nullptr);
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { Reset(); }

  bool valid() const { return static_cast<bool>(handle_); }
  Handle release() { return std::exchange(handle_, nullptr); }

  // Awaiting a routine runs it nested: the caller continues when it ends.
  struct NestedAwaiter {
    Handle child;
    bool await_ready() const noexcept { return !child || child.done(); }
    std::coroutine_handle<> await_suspend(Handle parent) noexcept {
      child.promise().parent = parent;
      parent.promise().child = child;
      parent.promise().wait = Wait::None;
      return child;
    }
    void await_resume() const noexcept {}
  };
  NestedAwaiter operator co_await() & noexcept { return {handle_}; }
  NestedAwaiter operator co_await() && noexcept { return {handle_}; }

 private:
  void Reset() {
    if (handle_) handle_.destroy();
    handle_ = nullptr;
  }
  Handle handle_;
};

namespace detail {
void Suspend(Routine::promise_type& p, Routine::Wait wait, double until = 0.0);
double GameClock();
double RealClock();
}  // namespace detail

struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const { detail::Suspend(h.promise(), Routine::Wait::NextFrame); }
  void await_resume() const noexcept {}
};

struct EndOfFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const { detail::Suspend(h.promise(), Routine::Wait::EndOfFrame); }
  void await_resume() const noexcept {}
};

struct WaitForSeconds {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const {
    detail::Suspend(h.promise(), Routine::Wait::Seconds, detail::GameClock() + seconds);
  }
  void await_resume() const noexcept {}
};

struct WaitForSecondsRealtime {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const {
    detail::Suspend(h.promise(), Routine::Wait::RealSeconds, detail::RealClock() + seconds);
  }
  void await_resume() const noexcept {}
};

struct WaitUntil {
  std::function<bool()> predicate;
  bool await_ready() const { return predicate(); }
  void await_suspend(Routine::Handle h) {
    h.promise().predicate = std::move(predicate);
    detail::Suspend(h.promise(), Routine::Wait::Until);
  }
  void await_resume() const noexcept {}
};

// Identifies a started routine; stopping a finished routine does nothing.
struct RoutineHandle {
  std::uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  friend bool operator==(RoutineHandle a, RoutineHandle b) { return a.id == b.id; }
};

// Runs every started routine: resumes them in the frame phases of the engine loop.
class RoutineScheduler {
 public:
  static RoutineScheduler& Get();

  // Runs the first step now. owner may be null (the routine then lives until it ends).
  RoutineHandle Start(Routine routine, Component* owner);
  void Stop(RoutineHandle handle);
  void StopAll(const Component* owner);
  bool IsRunning(RoutineHandle handle) const;
  std::size_t count() const;

  // Loop phases.
  void ResumeFramePhase();      // NextFrame, seconds and WaitUntil waiters
  void ResumeEndOfFramePhase();  // EndOfFrame waiters
  void Clear();                 // stops every routine (tests, shutdown)

 private:
  struct Entry;
  void Resume(Entry& e);
  void Sweep();
  std::uint64_t nextId_ = 1;
  std::vector<std::unique_ptr<Entry>> entries_;
  int passDepth_ = 0;
};

}  // namespace engine
