// Procedural clips posing bodies: each game state looks different, cross-fades blend,
// loops are seamless, and both body kinds follow the animator.
#include <array>
#include <functional>
#include <string>

#include "anim_fixture.h"
#include "engine/anim/animation_clip.h"
#include "engine/core/transform.h"
#include "engine/render/mesh_renderer.h"

namespace rs_test {
namespace {

using engine::Bone;
using engine::CharacterRig;
using engine::GameObject;

// Samples built-in clips through animators and checks the body that comes out, by bone angles and
// by where hands, head and legs end up. Hierarchy bodies are read through the rig's bone
// transforms, the model body through its renderer's parts. LocalPose and LargestDifference reduce
// two bodies to a single angle for the comparison between states. Tests that need an exact clip
// time use Play with a fraction of the clip followed by a tick of zero seconds.
class PoseTest : public AnimTest {
 protected:
  // Local rotations of every bone of a hierarchy body.
  static std::array<engine::Quat, engine::kBoneCount> LocalPose(const CharacterRig& rig) {
    std::array<engine::Quat, engine::kBoneCount> out{};
    for (int b = 0; b < engine::kBoneCount; ++b) {
      engine::Transform* t = rig.BoneTransform(static_cast<Bone>(b));
      // A bone the body lacks counts as unrotated, so the array always has a value in every slot.
      out[static_cast<std::size_t>(b)] = t ? t->localRotation() : engine::Identity();
    }
    return out;
  }
  static float LargestDifference(const std::array<engine::Quat, engine::kBoneCount>& a,
                                 const std::array<engine::Quat, engine::kBoneCount>& b) {
    float most = 0.0f;
    // Takes the largest angle of any one bone rather than a sum, so many tiny differences cannot
    // pass for a different pose.
    for (std::size_t i = 0; i < a.size(); ++i) most = std::max(most, AngleDeg(a[i], b[i]));
    return most;
  }
};

TEST_F(PoseTest, EveryGameStateHasItsOwnPose) {
  engine::GameObject* idle = MakeCharacter(Body::Hierarchy, "IdleHero");
  StepFrames(30);
  const auto* idleRig = idle->GetComponent<CharacterRig>();
  ASSERT_TRUE(idleRig->bound());
  EXPECT_EQ(idleRig->binding(), CharacterRig::Binding::Transforms);
  EXPECT_EQ(idleRig->boneCount(), engine::kBoneCount);
  // A copy by value, so the idle character may go on moving while the others are posed.
  const auto idlePose = LocalPose(*idleRig);

  using Check = std::function<void(const CharacterRig&)>;
  struct Case {
    const char* trigger;
    Check check;
  } cases[] = {
      {"Swing",
       [](const CharacterRig& r) {
         // Hands up on the rope, above the head, legs together.
         EXPECT_GT(r.BoneWorldPosition(Bone::HandR).y, r.BoneWorldPosition(Bone::Head).y);
         EXPECT_GT(r.BoneWorldPosition(Bone::HandL).y, r.BoneWorldPosition(Bone::Head).y);
         EXPECT_LT(AngleDeg(r.BoneTransform(Bone::UpperLegL)->localRotation(),
                            r.BoneTransform(Bone::UpperLegR)->localRotation()),
                   10.0f);
       }},
      {"Fly",
       [](const CharacterRig& r) {
         // Spread: hands far apart, feet apart.
         EXPECT_GT(r.BoneWorldPosition(Bone::HandR).x - r.BoneWorldPosition(Bone::HandL).x, 1.4f);
         EXPECT_GT(AngleDeg(r.BoneTransform(Bone::UpperLegL)->localRotation(),
                            r.BoneTransform(Bone::UpperLegR)->localRotation()),
                   25.0f);
       }},
      {"Run",
       [](const CharacterRig& r) {
         EXPECT_GT(AngleDeg(r.BoneTransform(Bone::LowerArmR)->localRotation(), engine::Identity()),
                   45.0f)
             << "elbows bent";
       }},
      {"Jump",
       [](const CharacterRig& r) {
         EXPECT_GT(r.BoneWorldPosition(Bone::HandR).y, r.BoneWorldPosition(Bone::Spine).y + 0.4f)
             << "arms thrown up";
       }},
      {"Dance",
       [](const CharacterRig& r) {
         EXPECT_GT(r.BoneWorldPosition(Bone::HandL).y, r.BoneWorldPosition(Bone::Head).y)
             << "arms up";
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.trigger);
    // Every trigger gets its own character, starting from Idle, so the order of the cases does not
    // matter.
    engine::GameObject* g = MakeCharacter(Body::Hierarchy, c.trigger);
    auto* animator = g->GetComponent<engine::Animator>();
    animator->SetTrigger(c.trigger);
    StepFrames(30);
    EXPECT_TRUE(animator->IsInState(c.trigger));
    const auto* rig = g->GetComponent<CharacterRig>();
    // At least one bone must differ from idle by more than 30 degrees. The check that follows then
    // looks for the feature typical of that state.
    EXPECT_GT(LargestDifference(LocalPose(*rig), idlePose), 30.0f);
    c.check(*rig);
  }
}

TEST_F(PoseTest, RunningLegsAlternate) {
  engine::GameObject* g = MakeCharacter(Body::Hierarchy);
  auto* animator = g->GetComponent<engine::Animator>();
  auto* rig = g->GetComponent<CharacterRig>();
  animator->SetTrigger("Run");
  StepFrames(12);
  // A quarter of the 0.6 s cycle apart the leading leg changes sides.
  auto lead = [&] {
    // Positive when the left lower leg is further along z than the right one, so a change of sign
    // means the legs have swapped.
    return rig->BoneWorldPosition(Bone::LowerLegL).z - rig->BoneWorldPosition(Bone::LowerLegR).z;
  };
  // The last argument is a fraction of the clip. Over a cycle of 0.6 s, 0.25 and 0.75 stand for
  // 0.15 s and 0.45 s, half a cycle apart.
  animator->Play("Run", 0, 0.25f);
  animator->Tick(0.0f);
  const float first = lead();
  animator->Play("Run", 0, 0.75f);
  animator->Tick(0.0f);
  const float second = lead();
  EXPECT_GT(std::abs(first), 0.2f);
  // The product is negative only if the two leads have opposite signs.
  EXPECT_LT(first * second, 0.0f) << "first " << first << ", then " << second;
}

TEST_F(PoseTest, CrossFadeBlendsBetweenThePoses) {
  engine::GameObject* g = MakeCharacter(Body::Hierarchy);
  auto* animator = g->GetComponent<engine::Animator>();
  auto* rig = g->GetComponent<CharacterRig>();
  engine::Transform* arm = rig->BoneTransform(Bone::UpperArmR);
  animator->speed = 0.0f;  // hold every clip still so only the fade moves the arm
  animator->Tick(0.0f);
  const engine::Quat from = arm->localRotation();
  animator->CrossFade("Swing", 0.2f);
  animator->speed = 1.0f;
  // 0.1 s into a fade of 0.2 s gives a weight of one half.
  animator->Tick(0.1f);
  const engine::Quat mid = arm->localRotation();
  EXPECT_NEAR(animator->GetTransitionWeight(), 0.5f, 1e-5f);
  // Brings the total to 0.25 s, past the end of the fade, so that Swing is the only state left.
  animator->Tick(0.15f);
  ASSERT_TRUE(animator->IsInState("Swing"));
  // Play takes a fraction, so the time is divided by the clip length: 0.1 / 0.734 is about 0.136.
  animator->Play("Swing", 0, (0.1f) / 0.734f);  // the clip time the middle frame showed
  animator->Tick(0.0f);
  const engine::Quat to = arm->localRotation();
  const float whole = AngleDeg(from, to);
  // The tolerances below are shares of this angle, so it has to be large for them to mean
  // anything.
  ASSERT_GT(whole, 90.0f);
  // Being half the angle from both ends puts the middle pose on the way between them. The 15
  // percent allows for the clips moving on during the fade.
  EXPECT_NEAR(AngleDeg(from, mid), whole / 2, whole * 0.15f);
  EXPECT_NEAR(AngleDeg(mid, to), whole / 2, whole * 0.15f);
}

// Runs the same two layers once with each blending mode, at full, half and zero weight.
TEST_F(PoseTest, UpperLayerOverridesOnlyItsMaskedBones) {
  for (const char* blending : {"override", "additive"}) {
    SCOPED_TRACE(blending);
    auto controller = Controller(std::string(R"({"layers": [
      {"name": "Base", "states": [{"name": "Idle", "clip": "Idle"}]},
      {"name": "Arm", "blending": ")") +
                                 blending + R"(", "mask": ["UpperArmR", "LowerArmR", "HandR"],
       "states": [{"name": "Up", "clip": "Swing"}]}]})");
    // Kept inactive until the controller, rig and body are all in place, so activation finds
    // everything it needs.
    engine::GameObject* g = scene().CreateInactiveObject("Layered");
    auto* animator = g->AddComponent<engine::Animator>();
    animator->SetController(controller);
    auto* rig = g->AddComponent<CharacterRig>();
    engine::BuildCharacterBody(*g, engine::Vec4(1));
    g->SetActive(true);
    engine::Pose idle, swing;
    // The expected rotations are sampled straight from the clips at time 0, which matches the
    // animator because it is only ever ticked by zero seconds.
    engine::ClipLibrary::Find("Idle")->Sample(0.0f, idle);
    engine::ClipLibrary::Find("Swing")->Sample(0.0f, swing);
    const bool additive = std::string(blending) == "additive";
    auto arm = [&] { return rig->BoneTransform(Bone::UpperArmR)->localRotation(); };
    // An override replaces the base rotation. An additive layer multiplies its own rotation onto
    // the right of the base, so it turns the arm within the base pose, and swapping the factors
    // would give another result.
    const engine::Quat full =
        additive ? idle[Bone::UpperArmR] * swing[Bone::UpperArmR] : swing[Bone::UpperArmR];

    animator->Tick(0.0f);
    EXPECT_LT(AngleDeg(arm(), full), 0.01f);
    EXPECT_LT(AngleDeg(rig->BoneTransform(Bone::UpperLegL)->localRotation(), idle[Bone::UpperLegL]),
              0.01f)
        << "bones outside the mask keep the base pose";
    animator->SetLayerWeight(1, 0.5f);
    animator->Tick(0.0f);
    // At half weight the arm stands half the full angle away from idle, in both modes.
    EXPECT_NEAR(AngleDeg(arm(), idle[Bone::UpperArmR]), AngleDeg(full, idle[Bone::UpperArmR]) / 2,
                0.5f);
    animator->SetLayerWeight(1, 0.0f);
    animator->Tick(0.0f);
    EXPECT_LT(AngleDeg(arm(), idle[Bone::UpperArmR]), 0.01f);
    // Removes the character before the second blending mode builds its own in the same scene.
    GameObject::Destroy(g);
  }
}

TEST_F(PoseTest, ModelBodyIsPosedThroughItsParts) {
  engine::GameObject* g = MakeCharacter(Body::Model);
  auto* rig = g->GetComponent<CharacterRig>();
  auto* renderer = g->GetComponent<engine::MeshRenderer>();
  ASSERT_EQ(rig->binding(), CharacterRig::Binding::Model);
  EXPECT_EQ(rig->boneCount(), 9) << "the built-in model has one-piece limbs";
  // The hand is a bone of its own although the arm has no lower part, so code that walks down the
  // arm has to cope with the gap.
  EXPECT_TRUE(rig->HasBone(Bone::HandR));
  EXPECT_FALSE(rig->HasBone(Bone::LowerArmR));
  g->GetComponent<engine::Animator>()->SetTrigger("Swing");
  StepFrames(20);
  const int head = renderer->FindPart("Head"), hand = renderer->FindPart("HandR");
  EXPECT_GT(renderer->PartWorldPosition(hand).y, renderer->PartWorldPosition(head).y);
  EXPECT_GT(
      AngleDeg(renderer->partLocalRotation(renderer->FindPart("UpperArmR")), engine::Identity()),
      120.0f);
  // The rig and the renderer compute the hand's position separately, and the two must agree.
  EXPECT_NEAR(
      engine::Distance(rig->BoneWorldPosition(Bone::HandR), renderer->PartWorldPosition(hand)),
      0.0f, 1e-5f);
}

TEST_F(PoseTest, BuiltInClipsLoopWithoutASeamAndHoldTheirEnds) {
  for (const std::string& name : engine::ClipLibrary::Names()) {
    SCOPED_TRACE(name);
    const engine::AnimationClip* clip = engine::ClipLibrary::Find(name);
    ASSERT_NE(clip, nullptr);
    engine::Pose start, end, beyond;
    clip->Sample(0.0f, start);
    // Sampled just short of the end, because a looping clip may wrap to its start at exactly its
    // full length and hide a jump.
    clip->Sample(clip->length() - 1e-4f, end);
    // 3.3 lengths is well past the end. For a clip that does not loop, this has to show the same
    // pose as the exact end.
    clip->Sample(clip->length() * 3.3f, beyond);
    float endGap = 0.0f;
    for (int b = 0; b < engine::kBoneCount; ++b) {
      // Keeps the worst bone only, so a seam in a single joint is enough to fail.
      endGap = std::max(endGap, AngleDeg(start.rotation[static_cast<std::size_t>(b)],
                                         end.rotation[static_cast<std::size_t>(b)]));
    }
    if (clip->loop()) {
      EXPECT_LT(endGap, 1.0f) << "the last frame runs into the first";
    } else {
      engine::Pose last;
      clip->Sample(clip->length(), last);
      for (int b = 0; b < engine::kBoneCount; ++b) {
        // A clip that does not loop holds its last pose for any later time.
        EXPECT_LT(AngleDeg(beyond.rotation[static_cast<std::size_t>(b)],
                           last.rotation[static_cast<std::size_t>(b)]),
                  1e-3f);
      }
    }
  }
  // An unknown name gives null rather than a substitute clip.
  EXPECT_EQ(engine::ClipLibrary::Find("Moonwalk"), nullptr);
}

}  // namespace
}  // namespace rs_test
