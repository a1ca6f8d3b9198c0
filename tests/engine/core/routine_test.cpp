/*
 * Checks when coroutine routines resume and what ends them. Each routine writes text stamped with
 * the frame number to the journal, so an entry such as "next@2" shows both the step reached and
 * its frame. Routines are started on a host component, and their life is tied to it. Step then
 * drives the scheduler frame by frame.
 */
#include <gtest/gtest.h>

#include "core_fixture.h"
#include "engine/core/game_object.h"
#include "engine/core/routine.h"
#include "engine/core/scene.h"

using engine::Routine;
using Journal = std::vector<std::string>;

namespace {
struct Host : engine::Component {};

std::string Stamp(const char* what) { return std::string(what) + "@" + std::to_string(engine::Time::frameCount()); }

// The coroutine holds only a reference to j, so the journal must outlive it.
Routine Frames(Journal& j) {
  j.push_back(Stamp("first"));
  co_await engine::NextFrame{};
  j.push_back(Stamp("next"));
  co_await engine::EndOfFrame{};
  j.push_back(Stamp("eof"));
  co_await engine::EndOfFrame{};
  j.push_back(Stamp("eof2"));
}

Routine Seconds(Journal& j, float s) {
  co_await engine::WaitForSeconds{s};
  j.push_back(Stamp("waited"));
}

Routine Inner(Journal& j) {
  j.push_back(Stamp("inner"));
  co_await engine::NextFrame{};
  j.push_back(Stamp("inner-done"));
}

Routine Outer(Journal& j) {
  co_await Inner(j);
  j.push_back(Stamp("outer"));
}
}  // namespace

class RoutineTest : public CoreTest {
 protected:
  Host* host() {
    if (!host_) host_ = scene().CreateObject("host")->AddComponent<Host>();
    return host_;
  }
  // Created on first use, after SetUp has reset the scene. It is valid only until the host object
  // is destroyed.
  Host* host_ = nullptr;
};

TEST_F(RoutineTest, FirstStepRunsInsideStartThenFramePhases) {
  Journal& j = journal;
  Step();  // frame 1
  host()->StartRoutine(Frames(j));
  EXPECT_EQ(j, (Journal{"first@1"}));
  engine::Runtime::Get().AddHook(engine::Phase::Render, [&] { j.push_back(Stamp("render")); });
  Step(3);
  // The first EndOfFrame resumes after render in the same frame; the second, awaited at that
  // point, resumes a frame later.
  EXPECT_EQ(j, (Journal{"first@1", "next@2", "render@2", "eof@2", "render@3", "eof2@3", "render@4"}));
}

TEST_F(RoutineTest, SecondsFollowGameTimeAndAlwaysWaitAFrame) {
  Journal& j = journal;
  Step();
  host()->StartRoutine(Seconds(j, 0.0f));
  EXPECT_TRUE(j.empty());
  Step();
  EXPECT_EQ(j, (Journal{"waited@2"}));

  j.clear();
  host()->StartRoutine(Seconds(j, 0.1f));  // six frames of 1/60
  Step(5);
  EXPECT_TRUE(j.empty());
  Step();
  // Started after frame 2, it needs frames 3 to 8: 6 × 1/60 = 0.1 seconds.
  EXPECT_EQ(j, (Journal{"waited@8"}));

  j.clear();
  engine::Time::setTimeScale(0.0f);
  host()->StartRoutine(Seconds(j, 0.01f));
  Step(30);
  EXPECT_TRUE(j.empty());
  engine::Time::setTimeScale(1.0f);
  // One frame of 1/60, about 0.017 seconds, covers the 0.01 second wait once time runs again.
  Step();
  EXPECT_EQ(j.size(), 1u);
}

TEST_F(RoutineTest, StopsWithDeactivationDestructionOrHandle) {
  Journal& j = journal;
  auto h = host()->StartRoutine(Seconds(j, 0.0f));
  EXPECT_TRUE(engine::RoutineScheduler::Get().IsRunning(h));
  host()->gameObject().SetActive(false);
  EXPECT_FALSE(engine::RoutineScheduler::Get().IsRunning(h));
  // Reactivating the host doesn't revive a routine that deactivation stopped.
  host()->gameObject().SetActive(true);
  Step(2);
  EXPECT_TRUE(j.empty());

  h = host()->StartRoutine(Seconds(j, 0.0f));
  host()->StopRoutine(h);
  Step(2);
  EXPECT_TRUE(j.empty());

  host()->StartRoutine(Seconds(j, 0.0f));
  engine::GameObject::Destroy(&host()->gameObject());
  Step(2);
  EXPECT_TRUE(j.empty());
  EXPECT_EQ(engine::RoutineScheduler::Get().count(), 0u);
}

TEST_F(RoutineTest, NestedRoutineRunsToItsEndBeforeTheCaller) {
  Journal& j = journal;
  Step();
  host()->StartRoutine(Outer(j));
  EXPECT_EQ(j, (Journal{"inner@1"}));
  Step();
  // The caller continues in the same frame in which the inner routine ends.
  EXPECT_EQ(j, (Journal{"inner@1", "inner-done@2", "outer@2"}));
}

TEST_F(RoutineTest, RoutineMayStopItselfAndStartOthers) {
  Journal& j = journal;
  engine::RoutineHandle self;
  // The captures live in this lambda object, so it has to outlast the coroutine. The first await
  // lets StartRoutine return and fill in self before it is used.
  auto selfStopping = [&]() -> Routine {
    co_await engine::NextFrame{};
    host()->StartRoutine(Seconds(j, 0.0f));
    // The body still runs on to its next co_await, where it stays for good.
    host()->StopRoutine(self);
    co_await engine::NextFrame{};
    j.push_back("not reached");
  };
  self = host()->StartRoutine(selfStopping());
  Step(4);
  EXPECT_EQ(j.size(), 1u);
  EXPECT_EQ(j[0].rfind("waited", 0), 0u);
}
