/*
 * Checks a part list, works out its rest-pose bounds, and builds and caches the built-in figure.
 * The order of the parts carries the design: a parent precedes its children, so single forward
 * passes, here and in MeshRenderer::ComputeMatrices, can resolve the hierarchy. ModelLibrary::Find
 * builds a model on its first request and hands out the same one afterwards.
 */
#include "engine/render/model.h"

#include <algorithm>
#include <map>

#include "engine/core/log.h"

namespace engine {

Model::Model(std::string name, std::vector<ModelPart> parts)
    : name_(std::move(name)), parts_(std::move(parts)) {
  for (std::size_t i = 0; i < parts_.size(); ++i) {
    // This also catches a part that names itself as parent.
    if (parts_[i].parent >= static_cast<int>(i)) {
      Log::Error("Model '" + name_ + "': part '" + parts_[i].name +
                 "' names a later parent; made a root");
      parts_[i].parent = -1;
    }
    if (parts_[i].mesh) ++meshPartCount_;
  }
  // Rest-pose bounds from the mesh spheres of every part.
  std::vector<Vec3> pivots(parts_.size());
  Vec3 lo(1e30f), hi(-1e30f);
  struct Sphere {
    Vec3 c;
    float r;
  };
  std::vector<Sphere> spheres;
  for (std::size_t i = 0; i < parts_.size(); ++i) {
    const ModelPart& p = parts_[i];
    // Nothing is rotated at rest, so pivots simply add up: HandL in "Character" ends at y = 0.9 +
    // 0.58 - 0.6 = 0.88.
    pivots[i] = p.pivot + (p.parent >= 0 ? pivots[static_cast<std::size_t>(p.parent)] : Vec3(0.0f));
    if (!p.mesh) continue;
    const Vec3 c = pivots[i] + p.meshOffset + p.mesh->boundsCenter() * p.meshScale;
    // The largest axis scale is used, so the sphere still holds a mesh that is stretched unevenly.
    const float r =
        p.mesh->boundsRadius() *
        std::max({std::abs(p.meshScale.x), std::abs(p.meshScale.y), std::abs(p.meshScale.z)});
    spheres.push_back({c, r});
    lo = glm::min(lo, c - Vec3(r));
    hi = glm::max(hi, c + Vec3(r));
  }
  if (spheres.empty()) return;
  boundsCenter_ = (lo + hi) * 0.5f;
  // The centre is the middle of the box, and the radius must then reach the far side of each part
  // sphere. The footprint is measured in xz from the model's origin instead, with the sphere
  // radius weighted by 0.6.
  for (const Sphere& s : spheres) {
    boundsRadius_ = std::max(boundsRadius_, Distance(s.c, boundsCenter_) + s.r);
    footprintRadius_ = std::max(footprintRadius_, glm::length(Vec2(s.c.x, s.c.z)) + s.r * 0.6f);
  }
}

int Model::FindPart(std::string_view name) const {
  for (std::size_t i = 0; i < parts_.size(); ++i) {
    if (parts_[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

namespace {
std::shared_ptr<const Model> MakeCharacter() {
  const auto capsule = MeshLibrary::Find("Capsule");
  const auto sphere = MeshLibrary::Find("Sphere");
  // Capsules are 2 units tall and 1 wide at scale 1, so a limb of length L and width W has
  // scale (W, L / 2, W) and hangs L / 2 below its joint.
  auto limb = [&](const char* name, int parent, Vec3 joint, float length, float width) {
    ModelPart p;
    p.name = name;
    p.parent = parent;
    p.mesh = capsule;
    p.pivot = joint;
    p.meshOffset = Vec3(0, -length * 0.5f, 0);
    p.meshScale = Vec3(width, length * 0.5f, width);
    return p;
  };
  // The parent numbers below are positions in this vector, so inserting or reordering parts means
  // renumbering them.
  std::vector<ModelPart> parts;
  ModelPart hips;
  hips.name = "Hips";
  hips.pivot = Vec3(0, 0.9f, 0);
  parts.push_back(hips);  // 0

  ModelPart torso;
  torso.name = "Spine";
  torso.parent = 0;
  torso.mesh = capsule;
  // The pivot stays at zero, so the torso bends at the hips while its mesh is centred at y = 0.9 +
  // 0.33 = 1.23.
  torso.meshOffset = Vec3(0, 0.33f, 0);
  torso.meshScale = Vec3(0.46f, 0.36f, 0.3f);
  parts.push_back(torso);  // 1

  ModelPart head;
  head.name = "Head";
  head.parent = 1;
  head.mesh = sphere;
  head.pivot = Vec3(0, 0.66f, 0);
  head.meshOffset = Vec3(0, 0.2f, 0);
  head.meshScale = Vec3(0.38f);
  parts.push_back(head);  // 2

  parts.push_back(limb("UpperArmL", 1, Vec3(-0.3f, 0.58f, 0), 0.6f, 0.13f));  // 3
  parts.push_back(limb("UpperArmR", 1, Vec3(0.3f, 0.58f, 0), 0.6f, 0.13f));   // 4
  ModelPart handL;
  handL.name = "HandL";
  handL.parent = 3;
  handL.pivot = Vec3(0, -0.6f, 0);
  parts.push_back(handL);  // 5
  // The copy keeps the pivot; the side offset comes from the parent arm.
  ModelPart handR = handL;
  handR.name = "HandR";
  handR.parent = 4;
  parts.push_back(handR);                                                     // 6
  // A leg of length 0.9 hanging from hips at height 0.9 ends at y = 0.
  parts.push_back(limb("UpperLegL", 0, Vec3(-0.12f, 0.0f, 0), 0.9f, 0.17f));  // 7
  parts.push_back(limb("UpperLegR", 0, Vec3(0.12f, 0.0f, 0), 0.9f, 0.17f));   // 8
  return std::make_shared<const Model>("Character", std::move(parts));
}
}  // namespace

std::shared_ptr<const Model> ModelLibrary::Find(std::string_view name) {
  static std::map<std::string, std::shared_ptr<const Model>, std::less<>> cache;
  if (auto it = cache.find(name); it != cache.end()) return it->second;
  std::shared_ptr<const Model> m;
  if (name == "Character") m = MakeCharacter();
  // Unknown names are not stored and return null.
  if (m) cache.emplace(std::string(name), m);
  return m;
}

}  // namespace engine
