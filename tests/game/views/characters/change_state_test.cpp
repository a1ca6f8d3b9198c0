/*
 * Checks what entering a character state does to the leader's velocity, to its clones' animation
 * and to the haptic queue. A table holds the inputs and expected results for the states, and one
 * parameterised test sets up a leader with two clones, changes state and compares. Separate tests
 * cover re-entry, tuning values, the swing speed formula at its limits and a leader with no
 * clones. Show has to come before a test sets the agent's values, because it resets them.
 */
#include <cmath>
#include <optional>
#include <string>

#include "tests/game/views/characters/character_fixture.h"

namespace {

using engine::Vec3;

// Differs from 1 and from both swing speeds in the table (about 0.117 and 0.058), so a state that
// leaves the speed alone can be told from one that sets it.
constexpr float kPresetSpeed = 0.5f;  // clone playback speed before the change
const char* const kTriggers[] = {"Swing", "Fly", "Run", "Jump", "Dance"};

// One row: the agent's velocity and rope radius before the change, then what the agent, the clones
// and the haptic queue must show after it. An empty haptic means that no request may be made.
struct StateCase {
  CharacterState state;
  Vec3 velocityBefore;
  float hookR;
  Vec3 velocityAfter;
  const char* trigger;  // nullptr: no clone animation
  float cloneSpeed;     // playback speed after the change
  std::optional<HapticKind> haptic;
};

// GoogleTest finds this by its name and uses it to print the state in place of the struct's raw
// bytes.
void PrintTo(const StateCase& c, std::ostream* os) { *os << ToString(c.state); }

class ChangeStateTable : public CharacterTest, public ::testing::WithParamInterface<StateCase> {};

TEST_P(ChangeStateTable, AppliesTheStateEffect) {
  const StateCase& c = GetParam();
  auto* leader = MakeLeader();
  leader->Show();
  CloneViewController* first = MakeClone(*leader);
  // Two clones, so that an effect applied to just the first one fails.
  CloneViewController* second = MakeClone(*leader);
  for (CloneViewController* clone : {first, second}) clone->animator->speed = kPresetSpeed;
  leader->agent().velocity = c.velocityBefore;
  leader->agent().hookR = c.hookR;

  leader->ChangeState(c.state);

  EXPECT_EQ(leader->GetCharacterState(), c.state);
  const Vec3 v = leader->agent().velocity;
  EXPECT_NEAR(v.x, c.velocityAfter.x, 1e-5f);
  EXPECT_NEAR(v.y, c.velocityAfter.y, 1e-5f);
  EXPECT_NEAR(v.z, c.velocityAfter.z, 1e-5f);
  for (CloneViewController* clone : {first, second}) {
    for (const char* trigger : kTriggers) {
      // The null test comes first because building a string from a null pointer is undefined. With
      // no trigger expected, all five must be unset.
      const bool expected = c.trigger && std::string(c.trigger) == trigger;
      EXPECT_EQ(clone->animator->GetBool(trigger), expected) << trigger;
    }
    EXPECT_NEAR(clone->animator->speed, c.cloneSpeed, 1e-5f);
  }
  if (c.haptic) {
    EXPECT_EQ(HapticKinds(), std::vector<HapticKind>{*c.haptic});
  } else {
    EXPECT_TRUE(HapticKinds().empty());
  }
}

// hookR = gravity gives 0.367 / pi; a four times longer rope half of that.
const float kSwingAtGravity = 0.367f / 3.14159265f;

// Worked rows: Swinging clears a falling y (-3 to 0) but keeps a rising one (2). Running keeps z
// alone. Jumping adds 15 to y and 1.5 to z, so 2 becomes 3.5. Battle divides the velocity by 4, so
// (4, 8, -12) becomes (1, 2, -3), and it fires Run without touching the speed.
INSTANTIATE_TEST_SUITE_P(
    EveryState, ChangeStateTable,
    ::testing::Values(
        StateCase{CharacterState::Idle, {1, 2, 3}, 0, {1, 2, 3}, nullptr, kPresetSpeed, std::nullopt},
        StateCase{CharacterState::Hooking, {1, 2, 3}, 0, {1, 2, 3}, nullptr, kPresetSpeed, std::nullopt},
        StateCase{CharacterState::Swinging, {1, -3, 5}, 10, {1, 0, 5}, "Swing", kSwingAtGravity,
                  HapticKind::RigidImpact},
        StateCase{CharacterState::Swinging, {0, 2, 5}, 40, {0, 2, 5}, "Swing", kSwingAtGravity / 2,
                  HapticKind::RigidImpact},
        StateCase{CharacterState::Flying, {1, 2, 3}, 0, {1, 2, 3}, "Fly", 1, std::nullopt},
        StateCase{CharacterState::Running, {3, 4, 5}, 0, {0, 0, 5}, "Run", 1, std::nullopt},
        StateCase{CharacterState::Jumping, {0, 0, 2}, 0, {0, 15, 3.5f}, "Jump", 1, HapticKind::SoftImpact},
        StateCase{CharacterState::Dead, {3, 4, 5}, 0, {0, 0, 0}, nullptr, kPresetSpeed, HapticKind::HeavyImpact},
        StateCase{CharacterState::Battle, {4, 8, -12}, 0, {1, 2, -3}, "Run", kPresetSpeed, std::nullopt},
        StateCase{CharacterState::Finished, {1, 2, 3}, 0, {1, 2, 3}, "Dance", 1, std::nullopt}));

// There is no early exit for the state already held. Two Battle entries divide by 16 in all,
// taking 16 to 4 to 1, and two jumps add up to 30 upward and 3 forward with two haptic requests.
TEST_F(CharacterTest, ReenteringAStateAppliesItsEffectAgain) {
  auto* leader = MakeLeader();
  leader->Show();
  leader->agent().velocity = Vec3(16, -32, 64);
  leader->ChangeState(CharacterState::Battle);
  leader->ChangeState(CharacterState::Battle);
  EXPECT_EQ(leader->agent().velocity, Vec3(1, -2, 4));

  leader->agent().velocity = Vec3(0);
  leader->ChangeState(CharacterState::Jumping);
  leader->ChangeState(CharacterState::Jumping);
  EXPECT_NEAR(leader->agent().velocity.y, 30.0f, 1e-5f);
  EXPECT_NEAR(leader->agent().velocity.z, 3.0f, 1e-5f);
  EXPECT_EQ(HapticKinds(), (std::vector<HapticKind>{HapticKind::SoftImpact, HapticKind::SoftImpact}));
}

TEST_F(CharacterTest, TuningComesFromTheGameRecord) {
  game.configData()->jumpVel = 20.0f;
  game.configData()->gravity = 40.0f;
  auto* leader = MakeLeader();
  leader->Show();
  CloneViewController* clone = MakeClone(*leader);
  leader->ChangeState(CharacterState::Jumping);
  EXPECT_NEAR(leader->agent().velocity.y, 20.0f, 1e-5f);
  // With gravity also at 40 the ratio is 1 and the speed is the one for equal values. The default
  // gravity of 10 would give half of it.
  leader->agent().hookR = 40.0f;
  leader->ChangeState(CharacterState::Swinging);
  EXPECT_NEAR(clone->animator->speed, kSwingAtGravity, 1e-5f);
}

TEST_F(CharacterTest, SwingSpeedStaysFiniteWithoutARope) {
  // No rope radius yet (or no gravity) would make the half period zero or undefined.
  EXPECT_EQ(CharacterViewController::SwingAnimationSpeed(0.0f, 10.0f), 1.0f);
  // Zero gravity and a negative radius fall back to the normal speed of 1, just like a zero
  // radius.
  EXPECT_EQ(CharacterViewController::SwingAnimationSpeed(32.0f, 0.0f), 1.0f);
  EXPECT_EQ(CharacterViewController::SwingAnimationSpeed(-1.0f, 10.0f), 1.0f);
  EXPECT_NEAR(CharacterViewController::SwingAnimationSpeed(10.0f, 10.0f), kSwingAtGravity, 1e-6f);

  auto* leader = MakeLeader();
  leader->Show();
  CloneViewController* clone = MakeClone(*leader);
  // Show left hookR at 0, so this takes the fallback through the real state change.
  leader->ChangeState(CharacterState::Swinging);
  EXPECT_EQ(clone->animator->speed, 1.0f);
}

// Dead comes last because it zeroes the velocity, which gives one fixed end value. Of the seven
// changes, Swinging, Jumping and Dead ask for a haptic, in that order.
TEST_F(CharacterTest, ALeaderWithoutClonesOnlyChangesItsAgent) {
  auto* leader = MakeLeader();
  leader->Show();
  leader->agent().velocity = Vec3(1, 2, 3);
  for (CharacterState s : {CharacterState::Swinging, CharacterState::Flying, CharacterState::Running,
                           CharacterState::Jumping, CharacterState::Battle, CharacterState::Finished,
                           CharacterState::Dead}) {
    leader->ChangeState(s);
  }
  EXPECT_EQ(leader->agent().velocity, Vec3(0));
  EXPECT_EQ(HapticKinds(), (std::vector<HapticKind>{HapticKind::RigidImpact, HapticKind::SoftImpact,
                                                    HapticKind::HeavyImpact}));
}

}  // namespace
