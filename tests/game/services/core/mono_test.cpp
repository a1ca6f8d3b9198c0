/*
 * Runs a frame-driven callback service through real engine frames and compares what happened with
 * a journal of strings. Listeners write name@frame and a Render hook writes render@frame, so one
 * vector comparison checks both order and frame number. The frame count restarts with the runtime
 * reset in SetUp, so the first stepped frame is 1 in the literal expectations. Listeners
 * registered from inside a pass, delayed calls and routines are checked this way, followed by the
 * behaviour when the host object is absent.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/routine.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "game/services/core/mono.h"
#include "game/services/core/mono_service.h"
#include "service_core_fixture.h"

namespace {
using Journal = std::vector<std::string>;

// Reads the frame count at the moment of the call, so one label pushed in two frames gives two
// different entries, such as a@1 and a@2.
std::string At(const std::string& what) {
  return what + "@" + std::to_string(engine::Time::frameCount());
}

// A plain listener object as the session is: callbacks bound to its methods.
struct Listener {
  // The journal is borrowed. The callbacks built below carry this object's address, so a Listener
  // must outlive the last Step that can call it.
  Listener(Journal* j, std::string id) : journal(j), name(std::move(id)) {}
  void Tick() {
    journal->push_back(At(name));
    // The entry is written before the hook runs, so whatever the hook causes is journaled after
    // it.
    if (onTick) onTick();
  }
  void Paused(bool paused) {
    journal->push_back(name + (paused ? ":pause" : ":resume"));
    if (onTick) onTick();
  }
  // Builds a new Action on each call. Removing with such a fresh value works because callbacks are
  // matched by object and method.
  engine::Action tick() { return engine::Action(this, &Listener::Tick); }
  PauseAction pause() { return PauseAction(this, &Listener::Paused); }
  Journal* journal;
  std::string name;
  std::function<void()> onTick;
};

// Counts before it waits, so the first step already gives 1 and n further frames give n + 1. The
// loop has no exit: the routine goes on until it is killed or its host goes away, and count must
// live that long.
engine::Routine CountFrames(int* count) {
  for (;;) {
    ++*count;
    co_await engine::NextFrame{};
  }
}
}  // namespace

class MonoTest : public ServiceCoreTest {
 protected:
  void SetUp() override {
    ServiceCoreTest::SetUp();
    // The locator owns the service and mono only borrows it, so the pointer is stale after the
    // next locator reset.
    mono = &ServiceLocator::RegisterService(std::make_unique<Mono>());
    ServiceLocator::Initialize();
    // Marks frame ends so end-of-frame actions can be placed relative to rendering.
    engine::Runtime::Get().AddHook(engine::Phase::Render,
                                   [this] { journal.push_back(At("render")); });
  }
  Mono* mono = nullptr;
};

TEST_F(MonoTest, OnInitCreatesAPersistentHostAndLogsInWhite) {
  // SetUp has already registered a Mono, and a second registration of the same type throws, so the
  // registry is emptied first. This also turns logging off, which is why the flag is set
  // afterwards.
  ServiceCoreTest::ResetAll();
  Dbg::isLoggable = true;
  engine::LogCapture log;
  Mono& m = ServiceLocator::RegisterService(std::make_unique<Mono>());
  // Registration alone creates no host; that happens in OnInit, which Initialize calls.
  EXPECT_EQ(m.monoService(), nullptr);
  ServiceLocator::Initialize();

  ASSERT_NE(m.monoService(), nullptr);
  // The checks after Destroy go through this reference and not through m, because the locator has
  // dropped the service by then.
  engine::GameObject& host = m.monoService()->gameObject();
  EXPECT_EQ(host.name(), "MonoService");
  EXPECT_TRUE(host.persistent());
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_EQ(log.lines()[0].text, "<color=#FFFFFF>[Mono] : Initialization of Mono Service</color>");
  EXPECT_EQ(log.lines()[0].level, engine::LogLevel::Info);

  // OnDestroy leaves the host in place.
  ServiceLocator::Destroy();
  EXPECT_TRUE(host.persistent());
  EXPECT_FALSE(host.destroyed());
}

TEST_F(MonoTest, UpdateListenersAreUniqueAndRemovedByAFreshCallback) {
  Listener a(&journal, "a"), b(&journal, "b");
  mono->AddUpdateListener(a.tick());
  mono->AddUpdateListener(b.tick());
  mono->AddUpdateListener(a.tick());          // already there
  mono->AddUpdateListener(engine::Action());  // empty: refused, would throw every frame
  EXPECT_EQ(mono->monoService()->updatelisteners().size(), 2u);
  Step();
  EXPECT_EQ(journal, (Journal{"a@1", "b@1", "render@1"}));

  journal.clear();
  mono->RemoveUpdateListener(engine::Action(&a, &Listener::Tick));
  mono->RemoveUpdateListener(engine::Action(&a, &Listener::Tick));  // not there: nothing
  Step();
  EXPECT_EQ(journal, (Journal{"b@2", "render@2"}));
}

TEST_F(MonoTest, UpdatePassRunsOverACopyOfTheList) {
  Listener self(&journal, "self"), remover(&journal, "remover"), victim(&journal, "victim"),
      adder(&journal, "adder"), added(&journal, "added");
  self.onTick = [&] { mono->RemoveUpdateListener(self.tick()); };
  remover.onTick = [&] {
    mono->RemoveUpdateListener(victim.tick());
    remover.onTick = nullptr;
  };
  adder.onTick = [&] {
    mono->AddUpdateListener(added.tick());
    adder.onTick = nullptr;
  };
  // The order matters. The remover stands before its victim, so victim@1 shows that the pass does
  // not consult the live list, and the adder stands last, where a live list would have run the new
  // listener in frame 1.
  for (Listener* l : {&self, &remover, &victim, &adder}) mono->AddUpdateListener(l->tick());

  Step(2);
  // Removed listeners still run in the pass that removed them; the added one starts next frame.
  EXPECT_EQ(journal, (Journal{"self@1", "remover@1", "victim@1", "adder@1", "render@1", "remover@2",
                              "adder@2", "added@2", "render@2"}));
}

TEST_F(MonoTest, PausePassPassesTheFlagOverACopy) {
  Listener a(&journal, "a"), late(&journal, "late");
  a.onTick = [&] { mono->AddPauseListener(late.pause()); };
  mono->AddPauseListener(a.pause());
  // Adding the same callback twice must leave one entry, otherwise a:pause would appear twice
  // below.
  mono->AddPauseListener(a.pause());
  // Pause listeners run inside this call, so no frame has to be stepped.
  engine::Runtime::Get().SetApplicationPaused(true);
  EXPECT_EQ(journal, (Journal{"a:pause"}));
  a.onTick = nullptr;
  engine::Runtime::Get().SetApplicationPaused(false);
  EXPECT_EQ(journal, (Journal{"a:pause", "a:resume", "late:resume"}));

  journal.clear();
  mono->RemovePauseListener(PauseAction(&a, &Listener::Paused));
  engine::Runtime::Get().SetApplicationPaused(true);
  EXPECT_EQ(journal, (Journal{"late:pause"}));
}

TEST_F(MonoTest, DelayedCallByFrameCountsEndOfFrameWaits) {
  struct Case {
    // The call fires after as many frame ends as it takes to reach this count, the calling frame's
    // own end included. With 2.5 the ends of frames 1 and 2 are not enough, so it fires after
    // render@3, just as 3.0 does. Zero and negative counts fire inside the call, before it
    // returns.
    float frames;
    Journal expected;  // started from an update listener in frame 1
  };
  const std::vector<Case> cases = {
      {0.0f, {"call@1", "fired@1", "returned@1", "render@1", "render@2", "render@3"}},
      {-2.0f, {"call@1", "fired@1", "returned@1", "render@1", "render@2", "render@3"}},
      {1.0f, {"call@1", "returned@1", "render@1", "fired@1", "render@2", "render@3"}},
      {2.5f, {"call@1", "returned@1", "render@1", "render@2", "render@3", "fired@3"}},
      {3.0f, {"call@1", "returned@1", "render@1", "render@2", "render@3", "fired@3"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("frames " + std::to_string(c.frames));
    // A fresh runtime for each case brings the frame count back, so each case starts in frame 1.
    // SetUp does not touch the journal, which is why the loop clears it at the end.
    SetUp();
    bool started = false;
    mono->AddUpdateListener(engine::Action::Lambda([&] {
      // The listener runs in each frame, so the flag limits the test to one delayed call.
      if (started) return;
      started = true;
      journal.push_back(At("call"));
      mono->DelayedCallByFrame(c.frames, [&] { journal.push_back(At("fired")); });
      journal.push_back(At("returned"));
    }));
    Step(3);
    EXPECT_EQ(journal, c.expected);
    journal.clear();
  }
}

TEST_F(MonoTest, DelayedCallWaitsGameTimeAndNeverFiresInTheCallingFrame) {
  bool started = false;
  mono->AddUpdateListener(engine::Action::Lambda([&] {
    if (started) return;
    started = true;
    mono->DelayedCall(0.0f, [&] { journal.push_back(At("zero")); });
    // 5.4 frames of 1/60: off a frame boundary, so float rounding cannot move it.
    mono->DelayedCall(0.09f, [&] { journal.push_back(At("tenth")); });
  }));
  // The calls are made in frame 1. A delay of 0.09 s is 5.4 frames, so it is first over on the
  // sixth frame after that, frame 7. Both entries come before their frame's render, unlike the
  // end-of-frame waits.
  Step(8);
  EXPECT_EQ(journal, (Journal{"render@1", "zero@2", "render@2", "render@3", "render@4", "render@5",
                              "render@6", "tenth@7", "render@7", "render@8"}));

  journal.clear();
  engine::Time::setTimeScale(0.0f);
  mono->DelayedCall(0.01f, [&] { journal.push_back("stopped clock"); });
  // Thirty frames are half a second of real time, far more than the 0.01 s delay, but the scaled
  // clock has not moved.
  Step(30);
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "stopped clock"), 0);
  engine::Time::setTimeScale(1.0f);
  // Two frames at normal speed add about 0.033 s of game time, enough to end the wait.
  Step(2);
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "stopped clock"), 1);
}

TEST_F(MonoTest, AttachedRoutinesRunEveryFrameUntilKilled) {
  int count = 0;
  const engine::RoutineHandle handle = mono->AttachRoutine(CountFrames(&count));
  EXPECT_TRUE(handle);
  EXPECT_EQ(count, 1);  // first step within the call
  Step(3);
  // One step inside AttachRoutine and three stepped frames make 4.
  EXPECT_EQ(count, 4);
  mono->KillRoutine(handle);
  Step(3);
  EXPECT_EQ(count, 4);
  EXPECT_FALSE(engine::RoutineScheduler::Get().IsRunning(handle));
}

TEST_F(MonoTest, WithoutAHostAddsThrowAndRemovalsDoNothing) {
  // This instance is not registered, so Initialize never reaches it and it gets no host.
  Mono idle;  // never initialized
  Listener a(&journal, "a");
  EXPECT_THROW(idle.AddUpdateListener(a.tick()), std::logic_error);
  EXPECT_THROW(idle.AddPauseListener(a.pause()), std::logic_error);
  EXPECT_THROW(idle.DelayedCall(1.0f, a.tick()), std::logic_error);
  EXPECT_THROW(idle.AttachRoutine(engine::Routine()), std::logic_error);
  EXPECT_NO_THROW(idle.RemoveUpdateListener(a.tick()));
  EXPECT_NO_THROW(idle.RemovePauseListener(a.pause()));
  EXPECT_NO_THROW(idle.KillRoutine(engine::RoutineHandle{42}));

  // The same once the host object is gone (engine reset in a test, or shutdown order).
  engine::Runtime::Get().Reset();
  // The service itself still lives in the locator, which the runtime reset leaves alone. Its host
  // is gone, and that has to read as null and not as a stale pointer.
  EXPECT_EQ(mono->monoService(), nullptr);
  EXPECT_THROW(mono->AddUpdateListener(a.tick()), std::logic_error);
  EXPECT_NO_THROW(mono->RemoveUpdateListener(a.tick()));
}
