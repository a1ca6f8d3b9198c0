/*
 * Builds a jointed body out of primitive meshes from a table of bones. Each row becomes an object
 * at the joint's pivot, with a child under it that carries the scaled and coloured mesh. Rows look
 * up their parent among the objects made by earlier rows, and a rig on the root is rebound once
 * the hierarchy is complete.
 */
#include "engine/anim/character_rig.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/render/mesh_renderer.h"

namespace engine {

namespace {
// The pivot places the joint and so moves the bones below it, while the mesh offset and scale
// touch only the mesh child.
struct BonePlan {
  Bone bone;
  Bone parent;  // == bone for the root
  Vec3 pivot;   // in the parent bone's frame
  const char* mesh;
  Vec3 meshOffset;
  Vec3 meshScale;
};

// About 1.8 units tall. Limbs are split at elbows and knees; shoulders and feet are short
// bones of their own so arms can shrug and feet can roll.
constexpr float kArm = 0.3f, kLeg = 0.42f, kArmW = 0.13f, kLegW = 0.17f;
const BonePlan kPlan[] = {
    {Bone::Hips, Bone::Hips, {0, 0.9f, 0}, "Capsule", {0, 0.02f, 0}, {0.38f, 0.12f, 0.26f}},
    {Bone::Spine, Bone::Hips, {0, 0.05f, 0}, "Capsule", {0, 0.13f, 0}, {0.4f, 0.16f, 0.27f}},
    {Bone::Chest, Bone::Spine, {0, 0.25f, 0}, "Capsule", {0, 0.14f, 0}, {0.46f, 0.2f, 0.3f}},
    {Bone::Neck, Bone::Chest, {0, 0.34f, 0}, "Capsule", {0, 0.04f, 0}, {0.12f, 0.06f, 0.12f}},
    {Bone::Head, Bone::Neck, {0, 0.08f, 0}, "Sphere", {0, 0.16f, 0}, {0.36f, 0.36f, 0.36f}},
    {Bone::ShoulderL,
     Bone::Chest,
     {-0.1f, 0.29f, 0},
     "Sphere",
     {-0.12f, 0, 0},
     {0.16f, 0.16f, 0.16f}},
    {Bone::UpperArmL,
     Bone::ShoulderL,
     {-0.2f, 0, 0},
     "Capsule",
     {0, -kArm / 2, 0},
     {kArmW, kArm / 2, kArmW}},
    {Bone::LowerArmL,
     Bone::UpperArmL,
     {0, -kArm, 0},
     "Capsule",
     {0, -kArm / 2, 0},
     {kArmW, kArm / 2, kArmW}},
    {Bone::HandL, Bone::LowerArmL, {0, -kArm, 0}, "Sphere", {0, -0.04f, 0}, {0.14f, 0.14f, 0.14f}},
    {Bone::ShoulderR,
     Bone::Chest,
     {0.1f, 0.29f, 0},
     "Sphere",
     {0.12f, 0, 0},
     {0.16f, 0.16f, 0.16f}},
    {Bone::UpperArmR,
     Bone::ShoulderR,
     {0.2f, 0, 0},
     "Capsule",
     {0, -kArm / 2, 0},
     {kArmW, kArm / 2, kArmW}},
    {Bone::LowerArmR,
     Bone::UpperArmR,
     {0, -kArm, 0},
     "Capsule",
     {0, -kArm / 2, 0},
     {kArmW, kArm / 2, kArmW}},
    {Bone::HandR, Bone::LowerArmR, {0, -kArm, 0}, "Sphere", {0, -0.04f, 0}, {0.14f, 0.14f, 0.14f}},
    {Bone::UpperLegL,
     Bone::Hips,
     {-0.12f, 0, 0},
     "Capsule",
     {0, -kLeg / 2, 0},
     {kLegW, kLeg / 2, kLegW}},
    {Bone::LowerLegL,
     Bone::UpperLegL,
     {0, -kLeg, 0},
     "Capsule",
     {0, -kLeg / 2, 0},
     {kLegW, kLeg / 2, kLegW}},
    {Bone::FootL, Bone::LowerLegL, {0, -kLeg, 0}, "Box", {0, -0.02f, 0.05f}, {0.13f, 0.07f, 0.24f}},
    {Bone::UpperLegR,
     Bone::Hips,
     {0.12f, 0, 0},
     "Capsule",
     {0, -kLeg / 2, 0},
     {kLegW, kLeg / 2, kLegW}},
    {Bone::LowerLegR,
     Bone::UpperLegR,
     {0, -kLeg, 0},
     "Capsule",
     {0, -kLeg / 2, 0},
     {kLegW, kLeg / 2, kLegW}},
    {Bone::FootR, Bone::LowerLegR, {0, -kLeg, 0}, "Box", {0, -0.02f, 0.05f}, {0.13f, 0.07f, 0.24f}},
};
}  // namespace

void BuildCharacterBody(GameObject& root, Vec4 color) {
  std::array<GameObject*, kBoneCount> made{};
  for (const BonePlan& p : kPlan) {
    // A bone that is its own parent hangs from the given root. For the others the parent's entry
    // must already be filled, as it is dereferenced without a check.
    Transform* parent = p.parent == p.bone ? &root.transform()
                                           : &made[static_cast<std::size_t>(p.parent)]->transform();
    GameObject* bone = root.scene().CreateObject(std::string(BoneName(p.bone)), parent);
    bone->transform().setLocalPosition(p.pivot);
    made[static_cast<std::size_t>(p.bone)] = bone;
    // A row without a mesh gives a bare joint, which a rig can still find by name.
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
  // The rig resolves bones by name as it binds, so this has to wait until the last object exists.
  if (auto* rig = root.GetComponent<CharacterRig>()) rig->Rebind();
}

}  // namespace engine
