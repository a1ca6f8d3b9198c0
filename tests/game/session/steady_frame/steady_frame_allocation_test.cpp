// Counts every operator new of this test binary (any thread) while whole game frames run, to
// show that once the game has warmed up a frame allocates nothing: behind the main menu,
// while playing (running, swinging on the rope) and while paused. bench/frame_alloc reports the
// same for malloc as a whole, by area.
#include <gtest/gtest.h>

#include "tests/game/debug/autoplay/game_run.h"
#include "tests/support/allocation_counter.h"

using allocation_counter::allocations;
using allocation_counter::counting;

namespace {

using Type = engine::InputScriptEntry::Type;

class SteadyFrameTest : public GameRun {
 protected:
  void TearDown() override {
    counting = false;
    GameRun::TearDown();
  }

  // The heap allocations of `frames` frames.
  static long Count(int frames) {
    allocations = 0;
    counting = true;
    Step(frames);
    counting = false;
    return allocations.load();
  }
};

TEST_F(SteadyFrameTest, WarmFramesAllocateNothing) {
  constexpr int kFrames = 30;

  // Behind the main menu: the crowd stands, the menu draws and animates its buttons.
  ASSERT_TRUE(StepUntil([] { return Tappable("StartButton"); }, 600));
  Step(60);
  EXPECT_EQ(Count(kFrames), 0) << "in the main menu";

  // Playing: a press held on the rope (every clone draws its rope line), then the run.
  Inject(Type::Button, {}, "StartButton");
  ASSERT_TRUE(StepUntil([] { return Session()->state() == SessionState::PLAY; }, 5));
  Step(20);
  Inject(Type::Down);
  ASSERT_TRUE(StepUntil([] { return Is(CharacterState::Swinging); }, 30));
  Step(5);
  EXPECT_EQ(Count(kFrames / 2), 0) << "swinging";
  Inject(Type::Up);
  ASSERT_TRUE(StepUntil([] { return Is(CharacterState::Running); }, 600));
  Step(30);
  EXPECT_EQ(Count(kFrames), 0) << "running";

  // Paused: the pause menu over a game that does not step.
  engine::Runtime::Get().SetApplicationPaused(true);
  Step(60);
  ASSERT_TRUE(Session()->isPaused);
  EXPECT_EQ(Count(kFrames), 0) << "paused";
}

}  // namespace
