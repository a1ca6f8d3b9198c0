// Hand IK weights and goals, the smoothing proxy and the bone override.
#include "character_fixture.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "game/views/animation/overrided_bone.h"

namespace animation_test {
namespace {

using engine::Bone;
using engine::Vec3;

TEST_F(CharacterTest, WeightsEaseTowardTheirTargetsAndTheIkPassFollowsTheProxies) {
  ik->TargetRightHandWeight = 1.0f;
  rightProxy->transform().setPosition(Vec3(0.35f, 1.2f, 0.45f));
  rightProxy->target = nullptr;  // holds still
  Step();
  EXPECT_NEAR(ik->currentRightHandWeight(), 5.0f / kFps, 1e-5f);  // about 0.08
  EXPECT_EQ(ik->currentLeftHandWeight(), 0.0f);
  // The goals of this frame's IK pass: the proxy's pose at the current weight.
  const auto right = engine::AvatarIKGoal::RightHand;
  EXPECT_NEAR(animator->GetIKPositionWeight(right), ik->currentRightHandWeight(), 1e-6f);
  EXPECT_NEAR(animator->GetIKRotationWeight(right), ik->currentRightHandWeight(), 1e-6f);
  EXPECT_EQ(animator->GetIKPosition(right), rightProxy->transform().position());
  Step(3 * kFps);
  EXPECT_NEAR(ik->currentRightHandWeight(), 1.0f, 1e-3f);
  // The posed hand reaches the proxy (within reach of the arm).
  EXPECT_LT(engine::Distance(rig->BoneWorldPosition(Bone::HandR), Vec3(0.35f, 1.2f, 0.45f)), 0.02f);
  ik->TargetRightHandWeight = 0.0f;
  Step(3 * kFps);
  EXPECT_GT(engine::Distance(rig->BoneWorldPosition(Bone::HandR), Vec3(0.35f, 1.2f, 0.45f)), 0.2f);
}

TEST_F(CharacterTest, TargetPropertiesWriteThroughTheProxies) {
  ik->SetLeftHandTarget(leftTarget);
  EXPECT_EQ(leftProxy->target, leftTarget);
  EXPECT_EQ(ik->LeftHandTarget(), leftTarget);
  ik->rightHandTarget = nullptr;
  engine::LogCapture log;
  ik->SetRightHandTarget(rightTarget);
  EXPECT_EQ(ik->RightHandTarget(), nullptr);
  EXPECT_TRUE(log.Contains("no right hand proxy"));
}

TEST_F(CharacterTest, LerpToEasesSnapsAndFollowsOnlyYWithItsOffset) {
  engine::GameObject* target = Make("Target");
  target->transform().setPosition(Vec3(10, 4, -2));
  target->transform().setEulerAngles(Vec3(0, 90, 0));
  auto* follower = Make("Follower")->AddComponent<LerpTo>();
  follower->target = &target->transform();
  follower->axis = LerpToAxis::All;
  Step();
  const float t = 5.0f / kFps;
  EXPECT_NEAR(follower->transform().position().x, 10.0f * t, 1e-4f);
  EXPECT_EQ(follower->transform().rotation(), engine::Identity());  // no rotation asked for
  follower->lerpSpeed = kFps;  // lerpSpeed x frame time of 1: one frame snaps
  follower->includeRotation = true;
  follower->rotationSlerpSpeed = kFps * 2.0f;
  Step();
  EXPECT_LT(engine::Distance(follower->transform().position(), Vec3(10, 4, -2)), 1e-4f);
  EXPECT_LT(engine::Angle(follower->transform().rotation(), target->transform().rotation()), 0.1f);

  auto* onlyY = Make("OnlyY")->AddComponent<LerpTo>();
  onlyY->transform().setPosition(Vec3(1, 0, 1));
  onlyY->target = &target->transform();
  onlyY->offset = Vec3(0.5f, 1, 0);
  onlyY->lerpSpeed = kFps;
  Step();
  // y follows the target (+ offset); x drifts by the offset; z stays.
  EXPECT_NEAR(onlyY->transform().position().x, 1.5f, 1e-4f);
  EXPECT_NEAR(onlyY->transform().position().y, 5.0f, 1e-4f);
  EXPECT_NEAR(onlyY->transform().position().z, 1.0f, 1e-4f);
  EXPECT_NEAR(onlyY->DistanceToTarget(), engine::Distance(Vec3(1.5f, 5, 1), Vec3(10, 4, -2)),
              1e-3f);

  auto* idle = Make("Idle")->AddComponent<LerpTo>();
  idle->transform().setPosition(Vec3(3, 3, 3));
  idle->transform().setEulerAngles(Vec3(10, 20, 30));
  idle->includeRotation = true;
  idle->rotationSlerpSpeed = 100.0f;
  const engine::Quat before = idle->transform().rotation();
  Step(5);
  EXPECT_EQ(idle->transform().position(), Vec3(3, 3, 3));
  EXPECT_EQ(idle->transform().rotation(), before);
}

TEST_F(CharacterTest, OverridedBoneEasesThePosedBoneAndLetsGoWhenDisabled) {
  animator->Play("Run", 0, 0.0f);
  engine::Transform* chest = rig->BoneTransform(Bone::Chest);
  ASSERT_TRUE(chest);
  auto* over = chest->gameObject().AddComponent<OverridedBone>();
  over->targetEuler = Vec3(0, 50, 0);
  Step();
  // One frame: a sixth of the way (10 x 1/60).
  EXPECT_NEAR(over->localEuler().y, 50.0f / 6.0f, 0.01f);
  EXPECT_NEAR(chest->localEulerAngles().y, 50.0f / 6.0f, 0.01f);
  Step(kFps);
  EXPECT_NEAR(chest->localEulerAngles().y, 50.0f, 0.05f);
  // The angles are read back as 0 to 360: a negative target is approached from above.
  over->targetEuler = Vec3(-10, 50, 0);
  Step();
  EXPECT_GE(over->localEuler().x, 0.0f);
  EXPECT_LT(over->localEuler().x, 360.0f);
  over->setEnabled(false);
  Step();
  EXPECT_LT(engine::Angle(chest->localRotation(), engine::Identity()), 1.0f);  // rest, as posed
}

}  // namespace
}  // namespace animation_test
