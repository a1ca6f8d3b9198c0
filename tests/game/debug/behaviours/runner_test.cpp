// The automatic runner and its animation switch.
#include "behaviours_fixture.h"
#include "engine/core/time.h"
#include "game/debug/behaviours/auto_runner.h"
#include "game/menus/legacy/vl_player_events.h"
#include "game/views/animation/base_animation_state.h"
#include "game/views/animation/player_animation_controller.h"

namespace behaviours_test {
namespace {

using engine::Vec3;

// Counts its activations.
template <PlayerAnimationState S>
class CountingState : public BaseAnimationState {
 public:
  // The type comes from the template argument, so the idle and run states can be told apart while
  // sharing the counter.
  PlayerAnimationState Type() const override { return S; }
  void ActivateState() override {
    BaseAnimationState::ActivateState();
    ++activations;
  }
  int activations = 0;
};

class AutoRunnerTest : public BehavioursTest {
 protected:
  void SetUp() override {
    BehavioursTest::SetUp();
    // The event is static and outlives a scene. It is cleared before the runner is created, so
    // that only this test's runner listens.
    VLPlayerEvents::OnGameStart.Clear();
    root = Make("Runner");
    root->transform().setEulerAngles(Vec3(0, 90, 0));  // forward is +x
    // The states and the controller sit on a child, while the runner on the root has to find the
    // controller below itself.
    engine::GameObject* body = Make("Body", &root->transform());
    idle = body->AddComponent<CountingState<PlayerAnimationState::Idle>>();
    run = body->AddComponent<CountingState<PlayerAnimationState::Run>>();
    body->AddComponent<PlayerAnimationController>();
    runner = root->AddComponent<AutoRunner>();
    runner->moveSpeed = 6.0f;
    runner->movK = 2.0f;  // clamped to 1
  }
  void TearDown() override {
    // Handlers go first, so that none is left pointing at a runner the reset has removed.
    VLPlayerEvents::OnGameStart.Clear();
    BehavioursTest::TearDown();
  }
  engine::GameObject* root = nullptr;
  CountingState<PlayerAnimationState::Idle>* idle = nullptr;
  CountingState<PlayerAnimationState::Run>* run = nullptr;
  AutoRunner* runner = nullptr;
};

TEST_F(AutoRunnerTest, RunSwitchesTheAnimationOnlyOnAChange) {
  // Both the controller and the direction are set as soon as the component is added, before any
  // frame. A yaw of 90 degrees makes forward +x.
  EXPECT_EQ(runner->pac, root->GetComponentInChildren<PlayerAnimationController>());
  ExpectNear(runner->runningDirection, Vec3(1, 0, 0));
  Step();
  EXPECT_EQ(idle->activations, 1);  // the machine's first frame
  runner->SetRun(true);
  runner->SetRun(true);
  // The second identical call changes nothing, so the state is entered once.
  EXPECT_EQ(run->activations, 1);
  EXPECT_TRUE(run->isActive);
  runner->SetRun(false);
  runner->SetRun(false);
  // One activation from the first frame and one from the switch back; the repeated call adds none.
  EXPECT_EQ(idle->activations, 2);
  EXPECT_FALSE(runner->Run());
}

TEST_F(AutoRunnerTest, GameStartSetsItRunningAlongItsForwardDirection) {
  Step(kFps);
  // A full second passes without a start, and the runner stays in place.
  ExpectNear(root->transform().position(), Vec3(0.0f));
  // Turning the object later does not change the direction taken at creation.
  root->transform().setEulerAngles(Vec3(0, 0, 0));
  VLPlayerEvents::OnGameStart.Invoke();
  EXPECT_TRUE(runner->Run());
  // The move is checked against fixed time, which need not advance by exactly one second in 60
  // frames. The distance is speed 6 times the clamped factor 1 times the time that really ran.
  const float t0 = engine::Time::fixedTime();
  Step(kFps);
  const float ran = engine::Time::fixedTime() - t0;
  ExpectNear(root->transform().position(), Vec3(6.0f * ran, 0, 0), 1e-3f);
  EXPECT_GT(ran, 0.9f);
}

TEST_F(AutoRunnerTest, ADisabledRunnerIgnoresGameStart) {
  // Disabling takes the handler off the event, so the start that follows does not reach the
  // runner.
  runner->setEnabled(false);
  VLPlayerEvents::OnGameStart.Invoke();
  EXPECT_FALSE(runner->Run());
  runner->setEnabled(true);
  // Enabling twice must not subscribe twice; the count below would then be 3.
  runner->setEnabled(true);
  EXPECT_EQ(VLPlayerEvents::OnGameStart.count(), 2u);  // the do-nothing handler and one more
  VLPlayerEvents::OnGameStart.Invoke();
  EXPECT_TRUE(runner->Run());
}

}  // namespace
}  // namespace behaviours_test
