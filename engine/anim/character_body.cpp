#include "engine/anim/character_rig.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/render/mesh_renderer.h"

namespace engine {

namespace {
struct BonePlan {
  Bone bone;
  Bone parent;  // == bone for the root
  Vec3 pivot;   // in the parent bone's frame
  const char* mesh;
  Vec3 meshOffset;
  Vec3 meshScale;
};

// Same proportions as the "Character" model, with the limbs split at elbows and knees.
constexpr float kArm = 0.3f, kLeg = 0.45f, kArmW = 0.13f, kLegW = 0.17f;
const BonePlan kPlan[] = {
    {Bone::Hips, Bone::Hips, {0, 0.9f, 0}, nullptr, {}, {}},
    {Bone::Torso, Bone::Hips, {0, 0, 0}, "Capsule", {0, 0.33f, 0}, {0.46f, 0.36f, 0.3f}},
    {Bone::Head, Bone::Torso, {0, 0.66f, 0}, "Sphere", {0, 0.2f, 0}, {0.38f, 0.38f, 0.38f}},
    {Bone::ArmL,
     Bone::Torso,
     {-0.3f, 0.58f, 0},
     "Capsule",
     {0, -kArm / 2, 0},
     {kArmW, kArm / 2, kArmW}},
    {Bone::ForearmL,
     Bone::ArmL,
     {0, -kArm, 0},
     "Capsule",
     {0, -kArm / 2, 0},
     {kArmW, kArm / 2, kArmW}},
    {Bone::HandL, Bone::ForearmL, {0, -kArm, 0}, "Sphere", {0, -0.04f, 0}, {0.14f, 0.14f, 0.14f}},
    {Bone::ArmR,
     Bone::Torso,
     {0.3f, 0.58f, 0},
     "Capsule",
     {0, -kArm / 2, 0},
     {kArmW, kArm / 2, kArmW}},
    {Bone::ForearmR,
     Bone::ArmR,
     {0, -kArm, 0},
     "Capsule",
     {0, -kArm / 2, 0},
     {kArmW, kArm / 2, kArmW}},
    {Bone::HandR, Bone::ForearmR, {0, -kArm, 0}, "Sphere", {0, -0.04f, 0}, {0.14f, 0.14f, 0.14f}},
    {Bone::LegL,
     Bone::Hips,
     {-0.12f, 0, 0},
     "Capsule",
     {0, -kLeg / 2, 0},
     {kLegW, kLeg / 2, kLegW}},
    {Bone::ShinL,
     Bone::LegL,
     {0, -kLeg, 0},
     "Capsule",
     {0, -kLeg / 2, 0},
     {kLegW, kLeg / 2, kLegW}},
    {Bone::LegR, Bone::Hips, {0.12f, 0, 0}, "Capsule", {0, -kLeg / 2, 0}, {kLegW, kLeg / 2, kLegW}},
    {Bone::ShinR,
     Bone::LegR,
     {0, -kLeg, 0},
     "Capsule",
     {0, -kLeg / 2, 0},
     {kLegW, kLeg / 2, kLegW}},
};
}  // namespace

void BuildCharacterBody(GameObject& root, Vec4 color) {
  std::array<GameObject*, kBoneCount> made{};
  for (const BonePlan& p : kPlan) {
    Transform* parent = p.parent == p.bone ? &root.transform()
                                           : &made[static_cast<std::size_t>(p.parent)]->transform();
    GameObject* bone = root.scene().CreateObject(std::string(BoneName(p.bone)), parent);
    bone->transform().setLocalPosition(p.pivot);
    made[static_cast<std::size_t>(p.bone)] = bone;
    if (!p.mesh) continue;
    // The mesh sits on a child so its scale does not reach the bones below.
    GameObject* shape =
        root.scene().CreateObject(std::string(BoneName(p.bone)) + "Mesh", &bone->transform());
    shape->transform().setLocalPosition(p.meshOffset);
    shape->transform().setLocalScale(p.meshScale);
    auto* renderer = shape->AddComponent<MeshRenderer>();
    renderer->SetMesh(p.mesh);
    renderer->SetColor(color);
  }
  if (auto* rig = root.GetComponent<CharacterRig>()) rig->Rebind();
}

}  // namespace engine
