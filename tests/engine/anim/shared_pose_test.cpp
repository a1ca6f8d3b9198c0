// A crowd of model bodies playing the same clip draws shared poses: each body's drawn pose
// must stay within a sliver of its own time's pose, bodies in step must share one, and
// anything a body does on its own (a cross-fade, a goal, a hand-set part) must show.
#include <vector>

#include "anim_fixture.h"
#include "engine/anim/animation_clip.h"
#include "engine/anim/clip_pose_cache.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/model.h"

namespace rs_test {
namespace {

using engine::Animator;
using engine::MeshRenderer;

class SharedPoseTest : public AnimTest {
 protected:
  struct Clone {
    Animator* animator;
    MeshRenderer* renderer;
  };
  Clone Make(float idleSeconds) {
    engine::GameObject* g = MakeCharacter(Body::Model, "Clone");
    auto* a = g->GetComponent<Animator>();
    a->Play("Idle", 0, idleSeconds / a->GetCurrentStateInfo().length);
    return {a, g->GetComponent<MeshRenderer>()};
  }
  // The largest angle between the drawn part rotations and the clip sampled at the
  // animator's own time.
  static float GapToOwnTime(const Clone& c) {
    const auto info = c.animator->GetCurrentStateInfo();
    engine::Pose exact;
    engine::ClipLibrary::Find("Idle")->Sample(info.normalizedTime * info.length, exact);
    float gap = 0.0f;
    for (int b = 0; b < engine::kBoneCount; ++b) {
      const int part = c.renderer->FindPart(engine::BoneName(static_cast<engine::Bone>(b)));
      if (part < 0) continue;
      gap = std::max(gap, AngleDeg(c.renderer->partLocalRotation(part),
                                   exact.rotation[static_cast<std::size_t>(b)]));
    }
    return gap;
  }
};

TEST_F(SharedPoseTest, BodiesInStepShareAPoseNearTheirOwnTime) {
  // Times on the frame grid, and a few thousandths of a second off it as float sums drift.
  const float times[] = {0.0f, 0.5f, 0.5f, 0.5f + 2.4f, 1.2345f, 0.5003f, 2.3999f};
  std::vector<Clone> clones;
  for (float t : times) clones.push_back(Make(t));
  StepFrames(3);
  for (const Clone& c : clones) {
    SCOPED_TRACE(c.animator->GetCurrentStateNormalizedTime());
    EXPECT_TRUE(c.renderer->sharesPose());
    EXPECT_LT(GapToOwnTime(c), 0.05f) << "within a sixteenth of a key of its own time";
  }
  auto drawn = [&](std::size_t i) { return clones[i].renderer->partMeshMatrices().data(); };
  EXPECT_EQ(drawn(1), drawn(2)) << "the same time, one pose";
  EXPECT_EQ(drawn(1), drawn(3)) << "a loop later is the same pose";
  EXPECT_EQ(drawn(1), drawn(5)) << "a drift far below a frame lands on the same pose";
  EXPECT_NE(drawn(0), drawn(1));
  EXPECT_NE(drawn(1), drawn(4));

  // What is drawn is the model posed by the shared part rotations, as a pose of its own is.
  const Clone& c = clones[4];
  const engine::Model& model = *c.renderer->model();
  std::vector<engine::PartPose> parts;
  for (int p = 0; p < c.renderer->partCount(); ++p)
    parts.push_back({c.renderer->partLocalRotation(p), c.renderer->partLocalOffset(p)});
  std::vector<engine::Mat4> pivots(parts.size()), meshes(model.meshPartCount());
  MeshRenderer::ComputeMatrices(model, parts, pivots, meshes);
  const auto shown = c.renderer->partMeshMatrices();
  ASSERT_EQ(shown.size(), meshes.size());
  for (std::size_t i = 0; i < meshes.size(); ++i) EXPECT_EQ(shown[i], meshes[i]) << i;
}

TEST_F(SharedPoseTest, WhatABodyDoesAloneIsDrawnAsItsOwn) {
  Clone fading = Make(0.5f), aiming = Make(0.5f), edited = Make(0.5f), still = Make(0.5f);
  StepFrames(1);
  ASSERT_TRUE(edited.renderer->sharesPose());
  // A hand-set part shows until the animation poses the body again; the other parts keep
  // the shared pose.
  const int head = edited.renderer->FindPart("Head"), arm = edited.renderer->FindPart("UpperArmR");
  const engine::Quat armBefore = edited.renderer->partLocalRotation(arm);
  const engine::Quat turn = engine::FromEuler({0, 0, 40});
  edited.renderer->SetPartLocalRotation(head, turn);
  EXPECT_FALSE(edited.renderer->sharesPose());
  EXPECT_EQ(edited.renderer->partLocalRotation(head), turn);
  EXPECT_EQ(edited.renderer->partLocalRotation(arm), armBefore);
  EXPECT_NE(edited.renderer->partMeshMatrices().data(), still.renderer->partMeshMatrices().data());

  fading.animator->SetTrigger("Run");
  aiming.animator->SetIKPosition(engine::AvatarIKGoal::RightHand, engine::Vec3(0.6f, 2.2f, 0.4f));
  aiming.animator->SetIKPositionWeight(engine::AvatarIKGoal::RightHand, 1.0f);
  StepFrames(2);
  ASSERT_TRUE(fading.animator->IsInTransition());
  EXPECT_FALSE(fading.renderer->sharesPose()) << "a cross-fade blends its own pose";
  EXPECT_FALSE(aiming.renderer->sharesPose()) << "a goal bends its own arm";
  EXPECT_TRUE(edited.renderer->sharesPose()) << "posed by the animation again";
  EXPECT_EQ(edited.renderer->partMeshMatrices().data(), still.renderer->partMeshMatrices().data());
  StepFrames(20);
  EXPECT_TRUE(fading.animator->IsInState("Run"));
  EXPECT_TRUE(fading.renderer->sharesPose()) << "the fade over, the run is shared";
}

}  // namespace
}  // namespace rs_test
