/*
 * Holds what one renderer draws: a plain mesh or a model with a pose, plus a material and an
 * optional colour. Pose setters change poses_ and mark it dirty, and the matrices are rebuilt only
 * when one is asked for. A shared pose takes precedence over the renderer's own until a setter
 * copies it in through OwnPose, or ResetPose or SetMesh drops it.
 */
#include "engine/render/mesh_renderer.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/log.h"
#include "engine/core/transform.h"

namespace engine {

MeshRenderer::~MeshRenderer() {
  LiveList<MeshRenderer>::Remove(liveSlot_);
}

void MeshRenderer::OnEnable() {
  LiveList<MeshRenderer>::Add(this, liveSlot_);
}
void MeshRenderer::OnDisable() {
  LiveList<MeshRenderer>::Remove(liveSlot_);
}

bool MeshRenderer::SetMesh(std::string_view name) {
  meshName_ = std::string(name);
  mesh_.reset();
  model_.reset();
  poses_.clear();
  poseDirty_ = true;
  // A shared pose belongs to the old model, and its part count need not fit the new one.
  shared_ = nullptr;
  // Models are tried first, so a model hides a primitive of the same name.
  if (auto model = ModelLibrary::Find(name)) {
    model_ = std::move(model);
    // One rest pose per part; partCount() reads this size, so it must match the model.
    poses_.resize(model_->parts().size());
    return true;
  }
  if (auto mesh = MeshLibrary::Find(name)) {
    mesh_ = std::move(mesh);
    return true;
  }
  Log::Error("MeshRenderer on '" + gameObject().name() + "': unknown mesh \"" + meshName_ + "\"");
  return false;
}

void MeshRenderer::SetMesh(std::shared_ptr<const Mesh> mesh) {
  mesh_ = std::move(mesh);
  meshName_ = mesh_ ? mesh_->name() : std::string();
  model_.reset();
  poses_.clear();
  poseDirty_ = true;
  shared_ = nullptr;
}

void MeshRenderer::SetSharedMaterial(std::shared_ptr<Material> material) {
  // A null argument falls back to the default because color() and material() dereference
  // material_.
  material_ = material ? std::move(material) : Material::Default();
  ownsMaterial_ = false;
}

bool MeshRenderer::SetMaterial(std::string_view resourcePath) {
  auto m = Material::Load(resourcePath);
  if (!m) return false;
  SetSharedMaterial(std::move(m));
  return true;
}

Material& MeshRenderer::material() {
  if (!ownsMaterial_) {
    // Cloned once; SetSharedMaterial clears the flag, so the next call clones the newly set
    // material.
    material_ = material_->CloneTemplate();
    ownsMaterial_ = true;
  }
  return *material_;
}

void MeshRenderer::SetColor(Vec4 color) {
  color_ = color;
  hasColor_ = true;
}
void MeshRenderer::ClearColor() {
  hasColor_ = false;
}

int MeshRenderer::FindPart(std::string_view name) const {
  return model_ ? model_->FindPart(name) : -1;
}

bool MeshRenderer::ValidPart(int part) const {
  if (part >= 0 && part < partCount()) return true;
  Log::Error("MeshRenderer on '" + gameObject().name() + "': no part " + std::to_string(part));
  return false;
}

void MeshRenderer::SetPartLocalRotation(int part, Quat rotation) {
  if (!ValidPart(part)) return;
  OwnPose();
  poses_[static_cast<std::size_t>(part)].rotation = rotation;
  poseDirty_ = true;
}
void MeshRenderer::SetPartLocalOffset(int part, Vec3 offset) {
  if (!ValidPart(part)) return;
  OwnPose();
  poses_[static_cast<std::size_t>(part)].offset = offset;
  poseDirty_ = true;
}
Quat MeshRenderer::partLocalRotation(int part) const {
  return part >= 0 && part < partCount() ? parts()[static_cast<std::size_t>(part)].rotation
                                         : Identity();
}
Vec3 MeshRenderer::partLocalOffset(int part) const {
  return part >= 0 && part < partCount() ? parts()[static_cast<std::size_t>(part)].offset
                                         : Vec3(0.0f);
}
std::span<const PartPose> MeshRenderer::parts() const {
  return shared_ ? shared_->parts : std::span<const PartPose>(poses_);
}
void MeshRenderer::ResetPose() {
  shared_ = nullptr;
  std::fill(poses_.begin(), poses_.end(), PartPose{});
  poseDirty_ = true;
}

void MeshRenderer::SharePose(const ModelPose& pose) {
  // poses_ and its cached matrices stay untouched, since readers take the shared matrices straight
  // from `pose`.
  shared_ = &pose;
}

void MeshRenderer::OwnPose() {
  if (!shared_) return;
  // Starting from the shared pose means that changing one part keeps the others where they were.
  // poses_ needs room for the shared parts, which holds when the pose was made for this model.
  std::copy(shared_->parts.begin(), shared_->parts.end(), poses_.begin());
  shared_ = nullptr;
  poseDirty_ = true;
}

void MeshRenderer::ComputeMatrices(const Model& model, std::span<const PartPose> poses,
                                   std::span<Mat4> pivots, std::span<Mat4> meshes) {
  const auto& parts = model.parts();
  std::size_t k = 0;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const ModelPart& p = parts[i];
    const PartPose& pose = poses[i];
    Mat4 local = glm::translate(Mat4(1.0f), p.pivot + pose.offset) * glm::mat4_cast(pose.rotation);
    // The parent's matrix must already be filled in, so parents have to come earlier in the list.
    // In "Character", turning UpperArmL by +90 degrees about x swings the HandL pivot from (-0.3,
    // 0.88, 0) to (-0.3, 1.48, -0.6).
    pivots[i] = p.parent >= 0 ? pivots[static_cast<std::size_t>(p.parent)] * local : local;
    if (p.mesh) {
      // k counts drawn parts only: "Hips" has no mesh, so "Spine" is part 1 but mesh matrix 0.
      // Mesh offset and scale stay out of pivots[i], so child parts do not inherit them.
      meshes[k++] = pivots[i] * glm::translate(Mat4(1.0f), p.meshOffset) *
                    glm::scale(Mat4(1.0f), p.meshScale);
    }
  }
}

void MeshRenderer::RefreshPose() const {
  if (!poseDirty_) return;
  poseDirty_ = false;
  if (!model_) {
    meshMatrices_.clear();
    return;
  }
  pivotMatrices_.resize(model_->parts().size());
  meshMatrices_.resize(model_->meshPartCount());
  ComputeMatrices(*model_, poses_, pivotMatrices_, meshMatrices_);
}

std::span<const Mat4> MeshRenderer::partMeshMatrices() const {
  if (shared_) return shared_->meshes;
  RefreshPose();
  return meshMatrices_;
}

const Mat4& MeshRenderer::PartMatrix(int part) const {
  static const Mat4 identity(1.0f);
  // A bad index gives identity, so PartWorldPosition then returns the object's own position.
  if (part < 0 || part >= partCount()) return identity;
  if (shared_) return shared_->pivots[static_cast<std::size_t>(part)];
  RefreshPose();
  return pivotMatrices_[static_cast<std::size_t>(part)];
}

Vec3 MeshRenderer::PartWorldPosition(int part) const {
  const Mat4 m = transform().localToWorldMatrix() * PartMatrix(part);
  return Vec3(m[3]);
}

float MeshRenderer::footprintRadius() const {
  if (blobShadowRadius > 0.0f) return blobShadowRadius;
  const Vec3 s = transform().lossyScale();
  // Height is ignored for a disc on the ground, and abs keeps a mirrored scale positive: (2, 5,
  // -3) gives 3.
  const float scale = std::max(std::abs(s.x), std::abs(s.z));
  if (model_) return model_->footprintRadius() * scale;
  if (mesh_) return std::max(mesh_->boundsExtents().x, mesh_->boundsExtents().z) * scale;
  return 0.0f;
}

}  // namespace engine
