// The state machine and the ten states.
#include "character_fixture.h"
#include "engine/core/log.h"
#include "game/views/animation/animation_state_aim.h"
#include "game/views/animation/animation_state_boost.h"
#include "game/views/animation/animation_state_fast_run.h"
#include "game/views/animation/animation_state_fly.h"
#include "game/views/animation/animation_state_idle.h"
#include "game/views/animation/animation_state_lose.h"
#include "game/views/animation/animation_state_run.h"
#include "game/views/animation/animation_state_stumble.h"
#include "game/views/animation/animation_state_throw.h"
#include "game/views/animation/animation_state_win.h"

namespace animation_test {
namespace {

using engine::Vec3;

// Counts its activations and deactivations on top of the Run state's own work.
class CountingRun : public AnimationStateRun {
 public:
  // Counts after the base work, so the counter also grows when Run is requested while it is
  // already the current state.
  void ActivateState() override {
    AnimationStateRun::ActivateState();
    ++activations;
  }
  void DeactivateState() override {
    AnimationStateRun::DeactivateState();
    ++deactivations;
  }
  int activations = 0, deactivations = 0;
};

// Puts Idle and Run on the avatar but leaves the machine out. A test first adds the further states
// it needs, then calls AddMachine, then Step, whose first frame enters Idle.
class StatesTest : public CharacterTest {
 protected:
  void SetUp() override {
    CharacterTest::SetUp();
    idle = AddState<AnimationStateIdle>();
    idle->rightHandTarget = rightTarget;
    run = AddState<CountingRun>();
    run->rightHandTarget = rightTarget;
  }
  AnimationStateIdle* idle = nullptr;
  CountingRun* run = nullptr;
};

// The fixture's two states are registered once the machine is added, yet nothing is current until
// a frame runs. Entering Idle then hands its own right-hand target to the IK controller at full
// weight.
TEST_F(StatesTest, StatesFindTheirMachineAnimatorAndIkOnTheAvatar) {
  AddMachine();
  EXPECT_EQ(idle->AnimationController(), machine);
  EXPECT_EQ(idle->Animator(), animator);
  EXPECT_EQ(idle->GetIkController(), ik);
  EXPECT_EQ(machine->animationStates().size(), 2u);
  EXPECT_EQ(machine->CurrentState(), nullptr);
  Step();  // the first frame starts in Idle
  EXPECT_EQ(machine->CurrentState(), idle);
  EXPECT_TRUE(idle->isActive);
  EXPECT_EQ(animator->GetCurrentStateName(0), "Idle");
  EXPECT_EQ(ik->RightHandTarget(), rightTarget);
  EXPECT_EQ(ik->TargetRightHandWeight, 1.0f);
}

TEST_F(StatesTest, AMissingStateIsLoggedAndTheCurrentOneStays) {
  AddMachine();
  Step();
  machine->SetAnimationState(PlayerAnimationState::Run);
  // The fixture adds no Boost state, so the request below finds nothing to switch to.
  engine::LogCapture log;
  machine->SetAnimationState(PlayerAnimationState::Boost);
  EXPECT_TRUE(log.Contains("State Boost doesn't exists"));
  EXPECT_EQ(machine->CurrentState(), run);
  EXPECT_TRUE(run->isActive);
  // Zero shows that the failed request did not leave Run first. A machine that deactivated before
  // looking up the new state would end up with no active state here.
  EXPECT_EQ(run->deactivations, 0);
}

// Requesting the current state again still runs a full deactivate and activate, hence 2
// activations against 1 deactivation. The two states differ in what that does to the clip: Run
// lets it play on, Idle sends it back to time 0.
TEST_F(StatesTest, RunAgainKeepsTheClipWhileIdleAgainRestartsIt) {
  AddMachine();
  Step();
  machine->SetAnimationState(PlayerAnimationState::Run);
  // Enough frames to bring the clip past 0.3 of its length, so a restart would show as a drop from
  // t.
  Step(20);
  const float t = animator->GetCurrentStateNormalizedTime(0);
  EXPECT_GT(t, 0.3f);
  machine->SetAnimationState(PlayerAnimationState::Run);
  EXPECT_EQ(run->activations, 2);
  EXPECT_EQ(run->deactivations, 1);
  EXPECT_TRUE(run->isActive);
  // No frame runs between reading t and this check, so a clip that was left alone still has the
  // same time.
  EXPECT_FLOAT_EQ(animator->GetCurrentStateNormalizedTime(0), t);

  machine->SetAnimationState(PlayerAnimationState::Idle);
  Step(20);
  EXPECT_GT(animator->GetCurrentStateNormalizedTime(0), 0.1f);
  machine->SetAnimationState(PlayerAnimationState::Idle);
  EXPECT_EQ(animator->GetCurrentStateNormalizedTime(0), 0.0f);
  EXPECT_FALSE(run->isActive);
}

// The throw ends by itself: no request is made after Throw, and the state that follows is Run,
// which the fixture has already added.
TEST_F(StatesTest, ThrowHidesTheBallUntilTheHandReachesItsTargetThenRuns) {
  auto* toss = AddState<AnimationStateThrow>();
  toss->rightHandTarget = rightTarget;
  AddMachine();
  Step();
  // The start must lie well outside the 0.2 limit, or the throw could end before the check one
  // frame later still finds it current.
  rightProxy->transform().setPosition(Vec3(0, 0, -5));  // far from the target
  machine->SetAnimationState(PlayerAnimationState::Throw);
  EXPECT_FALSE(ball->enabled());
  Step();
  EXPECT_EQ(machine->CurrentState(), toss);
  // The proxy eases toward the target; within 0.2 the throw is over.
  int frames = 0;
  // The cap of five seconds' worth of frames turns a proxy that does not arrive into a failed
  // check below instead of an endless loop.
  while (machine->CurrentState() == toss && frames < 5 * kFps) {
    Step();
    ++frames;
  }
  EXPECT_EQ(machine->CurrentState(), run);
  // The distance is read after the frame that ended the throw, so 0.05 of slack is added to the
  // limit.
  EXPECT_LT(rightProxy->DistanceToTarget(), 0.2f + 0.05f);
  EXPECT_TRUE(ball->enabled());
  EXPECT_FALSE(toss->isActive);
}

// Walks one machine through the states in sequence. Simple states share the table, while Aim and
// Boost are checked by hand because they also drive the bone override and the cannon.
TEST_F(StatesTest, EachStateSetsItsClipWeightsAndProps) {
  auto* fast = AddState<AnimationStateFastRun>();
  fast->rightHandTarget = rightTarget;
  auto* fly = AddState<AnimationStateFly>();
  fly->rightHandTarget = rightTarget;
  auto* win = AddState<AnimationStateWin>();
  auto* lose = AddState<AnimationStateLose>();
  auto* stumble = AddState<AnimationStateStumble>();
  auto* aim = AddState<AnimationStateAim>();
  aim->rightHandTarget = rightTarget;
  aim->leftHandTarget = leftTarget;
  engine::Transform* chest = rig->BoneTransform(engine::Bone::Chest);
  ASSERT_TRUE(chest);
  aim->splineOverride = chest->gameObject().AddComponent<OverridedBone>();
  // Starts switched off, so finding it enabled later proves that Aim did it.
  aim->splineOverride->setEnabled(false);
  auto* boost = AddState<AnimationStateBoost>();
  boost->rightHandTarget = rightTarget;
  boost->leftHandTarget = leftTarget;
  // Aim and Boost share one override component. After the change from Aim to Boost it is off with
  // zero angles, so leaving Aim must undo its work and entering Boost must not switch it on again.
  boost->splineOverride = aim->splineOverride;
  boost->canon = Make("Cannon", &root->transform());
  boost->canon->SetActive(false);
  // Added last, once the states exist and their targets and props are wired.
  AddMachine();
  Step();

  struct Case {
    PlayerAnimationState state;
    const char* clipPrefix;  // what layer 0 plays afterwards
    float left, right;       // target weights
    bool ball;
  } cases[] = {
      {PlayerAnimationState::FastRun, "FastRun", 0, 1, true},
      {PlayerAnimationState::Fly, "Fly", 0, 1, true},
      {PlayerAnimationState::Win, "Win_0", 0, 0, false},
      {PlayerAnimationState::Lose, "Lose_0", 0, 0, false},
      {PlayerAnimationState::Stumble, "Stumble", 0, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(ToString(c.state));
    ball->setEnabled(true);
    // No row expects 0.5, so a state that fails to set either weight is caught. Likewise the ball
    // is switched on before each row, so the rows that expect it hidden can't pass on what the
    // previous row left behind.
    ik->TargetLeftHandWeight = ik->TargetRightHandWeight = 0.5f;
    machine->SetAnimationState(c.state);
    const std::string name = animator->GetCurrentStateName(0);
    // Searching backwards from position 0 can match at index 0 alone, which makes this a
    // starts-with test.
    EXPECT_EQ(name.rfind(c.clipPrefix, 0), 0u) << name;
    if (name.size() == 6) {  // Win_0N / Lose_0N: N is 1 to 4
      const char n = name.back();
      EXPECT_TRUE(n >= '1' && n <= '4') << name;
    }
    EXPECT_EQ(ik->TargetLeftHandWeight, c.left);
    EXPECT_EQ(ik->TargetRightHandWeight, c.right);
    EXPECT_EQ(ball->enabled(), c.ball);
    EXPECT_EQ(machine->CurrentState()->Type(), c.state);
  }
  // Win, Lose and Stumble leave the IK targets as they were.
  EXPECT_EQ(ik->RightHandTarget(), rightTarget);

  machine->SetAnimationState(PlayerAnimationState::Aim);
  EXPECT_TRUE(aim->splineOverride->enabled());
  EXPECT_EQ(aim->splineOverride->targetEuler, Vec3(0, 50, 0));
  EXPECT_EQ(ik->LeftHandTarget(), leftTarget);
  // Aim holds the left hand at a partial weight of 0.6, unlike Boost below, which takes it to 1.
  EXPECT_FLOAT_EQ(ik->TargetLeftHandWeight, 0.6f);
  machine->SetAnimationState(PlayerAnimationState::Boost);  // Aim leaves, Boost enters
  EXPECT_FALSE(aim->splineOverride->enabled());
  EXPECT_EQ(aim->splineOverride->targetEuler, Vec3(0.0f));
  EXPECT_TRUE(boost->canon->activeSelf());
  EXPECT_FALSE(ball->enabled());
  EXPECT_EQ(ik->TargetLeftHandWeight, 1.0f);
  // Leaving Boost for Run must put both props back: the cannon hidden, the ball shown.
  machine->SetAnimationState(PlayerAnimationState::Run);
  EXPECT_FALSE(boost->canon->activeSelf());
  EXPECT_TRUE(ball->enabled());
  // These seven were all entered earlier in this test, so a flag still set here would mean that a
  // state was left without being deactivated.
  EXPECT_FALSE(win->isActive || lose->isActive || stumble->isActive || fast->isActive ||
               fly->isActive || aim->isActive || boost->isActive);
}

}  // namespace
}  // namespace animation_test
