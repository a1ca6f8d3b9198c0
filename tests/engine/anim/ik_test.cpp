// The analytic two-bone solver and the hand goals applied through the rig.
#include <cmath>
#include <limits>
#include <string>

#include "anim_fixture.h"
#include "engine/anim/two_bone_ik.h"
#include "engine/core/transform.h"

namespace rs_test {
namespace {

using engine::AvatarIKGoal;
using engine::Bone;
using engine::Vec3;

// Where the chain's joints land after a solve.
struct Landed {
  Vec3 mid, end;
};
// Applies a solver result to the original joints. The middle rotation turns the lower bone first,
// in the chain's original orientation, and the root rotation then carries both bones. With root at
// the origin, mid (0, -0.3, 0), end (0, -0.6, 0), no root turn and a middle turn of 90 degrees
// about x, the end lands at (0, -0.3, -0.3).
Landed Land(Vec3 root, Vec3 mid, Vec3 end, const engine::TwoBoneIKResult& r) {
  const Vec3 m = root + r.rootDelta * (mid - root);
  // The root rotation stays outermost. Swapping the two products would turn the lower bone about
  // the wrong axis whenever both rotations are in play.
  const Vec3 e = root + r.rootDelta * ((mid - root) + r.midDelta * (end - mid));
  return {m, e};
}

TEST(TwoBoneIK, ReachesReachableTargetsAndKeepsBoneLengths) {
  struct Chain {
    Vec3 root, mid, end;
  } chains[] = {
      {{0, 0, 0}, {0, -0.3f, 0}, {0, -0.6f, 0}},       // straight
      {{0, 0, 0}, {0, -0.3f, 0}, {0, -0.45f, 0.26f}},  // bent
      {{1, 2, 3}, {1.4f, 2, 3}, {1.4f, 2.2f, 3}},      // uneven, at right angles
  };
  // Offsets from the root, not world points, so the chain that starts at (1, 2, 3) gets the same
  // set.
  const Vec3 targets[] = {{0.3f, -0.3f, 0.2f},
                          {0, 0, 0.5f},
                          {0.2f, 0.4f, 0.1f},
                          {0, -0.59f, 0},
                          {-0.25f, 0.05f, -0.2f}};
  for (const Chain& c : chains) {
    const float l1 = engine::Distance(c.root, c.mid), l2 = engine::Distance(c.mid, c.end);
    for (Vec3 offset : targets) {
      const Vec3 target = c.root + offset;
      const float reach = engine::Distance(c.root, target);
      // Two bones can reach only distances between the difference and the sum of their lengths.
      // For the uneven chain of 0.4 and 0.2 that is 0.2 to 0.6, so the offset (0, -0.59, 0) is
      // nearly a full stretch.
      if (reach > l1 + l2 || reach < std::abs(l1 - l2)) continue;
      SCOPED_TRACE("target offset " + std::to_string(offset.x) + "," + std::to_string(offset.y) +
                   "," + std::to_string(offset.z));
      const auto r = engine::SolveTwoBoneIK(c.root, c.mid, c.end, target, Vec3(0, 0, -1));
      const Landed l = Land(c.root, c.mid, c.end, r);
      EXPECT_TRUE(r.reached);
      EXPECT_LT(engine::Distance(l.end, target), 1e-4f);
      // The end is checked twice: above as rebuilt from the two rotations, here as reported by the
      // solver. The two have to agree.
      EXPECT_LT(engine::Distance(r.end, target), 1e-4f);
      // Unit rotations cannot change a bone's length, so a failure here would point to rotations
      // that are not normalised.
      EXPECT_NEAR(engine::Distance(c.root, l.mid), l1, 1e-4f);
      EXPECT_NEAR(engine::Distance(l.mid, l.end), l2, 1e-4f);
    }
  }
}

// Targets outside the reachable range, too far or too near, must still put the end on the line
// from the root to the target, as close to it as the bones allow.
TEST(TwoBoneIK, StretchesTowardUnreachableTargets) {
  const Vec3 root(0, 0, 0), mid(0, -0.4f, 0), end(0.2f, -0.4f, 0);  // 0.4 + 0.2
  struct Case {
    Vec3 target;
    float landsAt;  // distance from the root along the target direction
  } cases[] = {{{0, 0, 2}, 0.6f}, {{-3, -3, 0}, 0.6f}, {{0.05f, 0, 0}, 0.2f}};
  for (const Case& c : cases) {
    const auto r = engine::SolveTwoBoneIK(root, mid, end, c.target, Vec3(0, 0, -1));
    EXPECT_FALSE(r.reached);
    const Landed l = Land(root, mid, end, r);
    // The first two targets are too far, so the end stops at 0.4 + 0.2 = 0.6. The third is only
    // 0.05 away, nearer than the chain can fold, so the end lands at 0.4 - 0.2 = 0.2, beyond the
    // target.
    EXPECT_LT(engine::Distance(l.end, engine::SafeNormalize(c.target) * c.landsAt), 1e-4f);
    EXPECT_NEAR(engine::Distance(l.mid, l.end), 0.2f, 1e-4f);
  }
}

// A straight chain has no bend plane of its own, so the pole alone decides which way the middle
// joint moves.
TEST(TwoBoneIK, StraightChainBendsTowardThePole) {
  const Vec3 root(0, 0, 0), mid(0, 0.3f, 0), end(0, 0.6f, 0);
  for (Vec3 pole : {Vec3(0, 0, -1), Vec3(1, 0, 0), Vec3(0, 0, 1)}) {
    const auto r = engine::SolveTwoBoneIK(root, mid, end, Vec3(0, 0.4f, 0), pole);
    const Landed l = Land(root, mid, end, r);
    EXPECT_LT(engine::Distance(l.end, Vec3(0, 0.4f, 0)), 1e-4f);
    // Two bones of 0.3 over a span of 0.4 put the elbow sqrt(0.09 - 0.04), about 0.22, off the
    // line, so 0.1 leaves room while still ruling out a bend to the wrong side.
    EXPECT_GT(glm::dot(l.mid, pole), 0.1f) << "the elbow points the way asked";
  }
}

class RigIKTest : public AnimTest {};

// Position, rotation and scale all differ from the defaults, so a mix-up between local and world
// space would miss the goal.
TEST_F(RigIKTest, HandGoalIsReachedOnAMovedScaledCharacter) {
  engine::GameObject* g = MakeCharacter(Body::Hierarchy);
  g->transform().setPosition(Vec3(5, 1, -2));
  g->transform().setEulerAngles(Vec3(0, 90, 0));
  g->transform().setLocalScale(Vec3(2.0f));
  auto* animator = g->GetComponent<engine::Animator>();
  auto* rig = g->GetComponent<engine::CharacterRig>();
  // The body was bound when the character was made, so it is bound again now that the transform
  // has changed.
  ASSERT_TRUE(rig->Rebind()) << "rest pose read after the move";
  // A tick of zero seconds poses the body without moving the clip on. Later differences in the
  // hand therefore come from the goal alone.
  animator->Tick(0.0f);
  const Vec3 shoulder = rig->BoneWorldPosition(Bone::UpperArmR);
  const Vec3 animated = rig->BoneWorldPosition(Bone::HandR);
  // In front of and a little above the right shoulder, within the (scaled) arm's reach.
  const Vec3 goal = shoulder + g->transform().TransformVector(Vec3(0.1f, 0.15f, 0.35f));

  animator->SetIKPosition(AvatarIKGoal::RightHand, goal);
  animator->SetIKPositionWeight(AvatarIKGoal::RightHand, 1.0f);
  animator->Tick(0.0f);
  EXPECT_LT(engine::Distance(rig->BoneWorldPosition(Bone::HandR), goal), 1e-3f);
  EXPECT_NEAR(engine::Distance(rig->BoneWorldPosition(Bone::UpperArmR), shoulder), 0.0f, 1e-4f)
      << "the shoulder stays";

  animator->SetIKPositionWeight(AvatarIKGoal::RightHand, 0.5f);
  animator->Tick(0.0f);
  const Vec3 half = rig->BoneWorldPosition(Bone::HandR);
  // Half weight has to bring the hand clearly nearer than the clip does, and the next check makes
  // sure it does not go all the way.
  EXPECT_LT(engine::Distance(half, goal), engine::Distance(animated, goal) * 0.75f);
  EXPECT_GT(engine::Distance(half, goal), 0.01f);

  animator->SetIKPositionWeight(AvatarIKGoal::RightHand, 0.0f);
  // The goal position is still set at this point, so only the weight switches it off.
  animator->Tick(0.0f);
  EXPECT_LT(engine::Distance(rig->BoneWorldPosition(Bone::HandR), animated), 1e-3f)
      << "weight 0 leaves the clip's pose";
}

TEST_F(RigIKTest, UnreachableGoalStretchesTheArmTowardIt) {
  engine::GameObject* g = MakeCharacter(Body::Hierarchy);
  auto* animator = g->GetComponent<engine::Animator>();
  auto* rig = g->GetComponent<engine::CharacterRig>();
  animator->Tick(0.0f);
  const Vec3 shoulder = rig->BoneWorldPosition(Bone::UpperArmR);
  // The goal is about 4.2 away, far beyond an arm of 0.6.
  const Vec3 goal = shoulder + Vec3(0, 3, 3);
  animator->SetIKPosition(AvatarIKGoal::RightHand, goal);
  animator->SetIKPositionWeight(AvatarIKGoal::RightHand, 1.0f);
  animator->Tick(0.0f);
  const Vec3 hand = rig->BoneWorldPosition(Bone::HandR);
  EXPECT_NEAR(engine::Distance(shoulder, hand), 0.6f, 1e-3f) << "fully stretched";
  // The dot product of two unit vectors is the cosine of the angle between them, and 0.9999 allows
  // less than one degree.
  EXPECT_GT(
      glm::dot(engine::SafeNormalize(hand - shoulder), engine::SafeNormalize(goal - shoulder)),
      0.9999f);
}

// Only the rotation goal is set. It is given in world space and so is compared with the bone's
// world rotation.
TEST_F(RigIKTest, RotationGoalTurnsTheHand) {
  engine::GameObject* g = MakeCharacter(Body::Hierarchy);
  auto* animator = g->GetComponent<engine::Animator>();
  auto* rig = g->GetComponent<engine::CharacterRig>();
  const engine::Quat want = engine::FromEuler(Vec3(30, 60, -20));
  animator->SetIKRotation(AvatarIKGoal::LeftHand, want);
  animator->SetIKRotationWeight(AvatarIKGoal::LeftHand, 1.0f);
  animator->Tick(0.0f);
  EXPECT_LT(AngleDeg(rig->BoneWorldRotation(Bone::HandL), want), 0.1f);
  EXPECT_GT(AngleDeg(rig->BoneWorldRotation(Bone::HandR), want), 5.0f)
      << "the other hand is left alone";
}

// The listener sets the goal from inside the pose step, and that goal has to take effect in the
// same step.
TEST_F(RigIKTest, IKListenersPlaceGoalsDuringThePoseStep) {
  engine::GameObject* g = MakeCharacter(Body::Hierarchy);
  engine::GameObject* target = scene().CreateObject("Target");
  auto* animator = g->GetComponent<engine::Animator>();
  auto* rig = g->GetComponent<engine::CharacterRig>();
  int calls = 0;
  animator->AddIKListener([&](engine::Animator& a, int layer) {
    ++calls;
    EXPECT_EQ(layer, 0);
    a.SetIKPosition(AvatarIKGoal::RightHand, target->transform().position());
    a.SetIKPositionWeight(AvatarIKGoal::RightHand, 1.0f);
  });
  // This first call runs with the target still where it was created. It serves to pose the body,
  // so that the shoulder can be read and the target placed within reach.
  animator->Tick(0.0f);
  const Vec3 shoulder = rig->BoneWorldPosition(Bone::UpperArmR);
  target->transform().setPosition(shoulder + Vec3(-0.2f, -0.3f, 0.3f));
  // The target moved after the last tick, so the hand can only find it if the listener runs again
  // before the arm is solved.
  StepFrames(1);
  EXPECT_LT(engine::Distance(rig->BoneWorldPosition(Bone::HandR), target->transform().position()),
            1e-3f);
  // One call from the explicit tick and one from the frame, so the listener runs once per pose
  // step.
  EXPECT_EQ(calls, 2);
}

// Values that cannot be used must be ignored rather than spread: a single NaN in a rotation would
// spoil every position computed from it.
TEST_F(RigIKTest, NonFiniteGoalsLeaveTheAnimatedPose) {
  const float nan = std::nanf(""), inf = std::numeric_limits<float>::infinity();
  struct Case {
    const char* what;
    Vec3 position;
    engine::Quat rotation;
    float weight;
  } cases[] = {
      {"NaN point", Vec3(nan, 1, 0), engine::Identity(), 1.0f},
      {"infinite point", Vec3(0, inf, 0), engine::Identity(), 1.0f},
      {"NaN weight", Vec3(0.3f, 1.5f, 0.3f), engine::Identity(), nan},
      {"zero rotation", Vec3(nan), engine::Quat(0, 0, 0, 0), 1.0f},
  };
  // Each case gets a new character, so a bad value left in one animator cannot influence the next.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine::GameObject* g = MakeCharacter(Body::Hierarchy);
    auto* animator = g->GetComponent<engine::Animator>();
    auto* rig = g->GetComponent<engine::CharacterRig>();
    animator->Tick(0.0f);
    const Vec3 before = rig->BoneWorldPosition(Bone::HandR);
    const engine::Quat turn = rig->BoneWorldRotation(Bone::HandR);
    animator->SetIKPosition(AvatarIKGoal::RightHand, c.position);
    animator->SetIKRotation(AvatarIKGoal::RightHand, c.rotation);
    animator->SetIKPositionWeight(AvatarIKGoal::RightHand, c.weight);
    // Identity is a valid rotation goal and would turn the hand, so its weight is 0 in the cases
    // that are about the position. Only the zero quaternion is given weight, to test that it is
    // refused.
    animator->SetIKRotationWeight(AvatarIKGoal::RightHand,
                                  c.rotation == engine::Identity() ? 0.0f : c.weight);
    animator->Tick(0.0f);
    EXPECT_LT(engine::Distance(rig->BoneWorldPosition(Bone::HandR), before), 1e-5f);
    EXPECT_LT(AngleDeg(rig->BoneWorldRotation(Bone::HandR), turn), 1e-3f);
  }
}

// The model has no lower arm bone, so there is no elbow to bend. The whole arm can only turn at
// the shoulder until it points at the goal.
TEST_F(RigIKTest, OnePieceArmOfTheModelIsAimedAtTheGoal) {
  engine::GameObject* g = MakeCharacter(Body::Model);
  auto* animator = g->GetComponent<engine::Animator>();
  auto* rig = g->GetComponent<engine::CharacterRig>();
  animator->Tick(0.0f);
  const Vec3 shoulder = rig->BoneWorldPosition(Bone::UpperArmR);
  // About 0.71 from the shoulder, further than the arm's 0.6, so the hand points at the goal
  // without touching it.
  const Vec3 goal = shoulder + Vec3(0.3f, 0.5f, 0.4f);
  animator->SetIKPosition(AvatarIKGoal::RightHand, goal);
  animator->SetIKPositionWeight(AvatarIKGoal::RightHand, 1.0f);
  animator->Tick(0.0f);
  const Vec3 hand = rig->BoneWorldPosition(Bone::HandR);
  EXPECT_GT(
      glm::dot(engine::SafeNormalize(hand - shoulder), engine::SafeNormalize(goal - shoulder)),
      0.9999f);
  // The arm keeps its length: aiming turns it and never stretches it.
  EXPECT_NEAR(engine::Distance(hand, shoulder), 0.6f, 1e-4f);
}

}  // namespace
}  // namespace rs_test
