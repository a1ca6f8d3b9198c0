#pragma once
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/math/math.h"
#include "engine/render/live_list.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/model.h"

namespace engine {

// A compound model part's pose relative to its rest pose.
struct PartPose {
  Quat rotation{1, 0, 0, 0};
  Vec3 offset{0.0f};
};

// A whole pose of one model: every part's pose, then the pivot-space matrix of every part
// and the model-space matrix of every drawn part worked out from them.
struct ModelPose {
  std::span<const PartPose> parts;
  std::span<const Mat4> pivots;
  std::span<const Mat4> meshes;
};

// Draws a mesh (a built-in primitive, a custom mesh, or a posable compound model such as
// "Character") with a material. Renderers that share mesh and material are drawn together in
// one instanced call; a per-renderer colour does not break the batch.
class MeshRenderer : public Component {
 public:
  MeshRenderer() = default;
  ~MeshRenderer() override;

  // By name: a built-in primitive or model. False (and logged) for an unknown name, which
  // leaves the renderer drawing nothing.
  bool SetMesh(std::string_view name);
  void SetMesh(std::shared_ptr<const Mesh> mesh);
  const std::string& meshName() const { return meshName_; }
  const Mesh* mesh() const { return mesh_.get(); }
  const Model* model() const { return model_.get(); }
  const std::shared_ptr<const Model>& sharedModel() const { return model_; }

  // The material shared with other renderers (the default material when none was set).
  const std::shared_ptr<Material>& sharedMaterial() const { return material_; }
  void SetSharedMaterial(std::shared_ptr<Material> material);
  // By resource path ("Materials/Inner/Red"); false (logged) when it does not load.
  bool SetMaterial(std::string_view resourcePath);
  // This renderer's own material: copied from the shared one on first use, so changes (and
  // keywords) affect only this renderer. The renderer then leaves its old batch.
  Material& material();
  bool hasOwnMaterial() const { return ownsMaterial_; }

  // Per-renderer colour that replaces the material colour ("_Color") for this renderer only,
  // without copying the material.
  void SetColor(Vec4 color);
  void ClearColor();
  bool hasColorOverride() const { return hasColor_; }
  // The colour this renderer is drawn with.
  Vec4 color() const { return hasColor_ ? color_ : material_->color; }

  // A soft dark disc on the ground below the renderer.
  bool castBlobShadow = false;
  // Disc radius; 0 picks one from the mesh footprint and the object's scale.
  float blobShadowRadius = 0.0f;

  // Compound model pose. Part indices follow Model::parts(); a part's local rotation turns it
  // about its pivot and its local offset moves the pivot, both relative to the rest pose.
  int partCount() const { return static_cast<int>(poses_.size()); }
  int FindPart(std::string_view name) const;
  void SetPartLocalRotation(int part, Quat rotation);
  void SetPartLocalOffset(int part, Vec3 offset);
  Quat partLocalRotation(int part) const;
  Vec3 partLocalOffset(int part) const;
  void ResetPose();
  // Draws `pose` (made for this renderer's model) until the next pose change, instead of a
  // pose of its own: bodies in the same pose share one. `pose` must outlive that use.
  void SharePose(const ModelPose& pose);
  bool sharesPose() const { return shared_ != nullptr; }
  // The matrices of a pose of `model`, as ModelPose holds them (`pivots` one per part,
  // `meshes` one per drawn part).
  static void ComputeMatrices(const Model& model, std::span<const PartPose> parts,
                              std::span<Mat4> pivots, std::span<Mat4> meshes);
  // Pivot-space matrix of a part relative to this object, and its world position (e.g. the
  // hand a rope starts from).
  const Mat4& PartMatrix(int part) const;
  Vec3 PartWorldPosition(int part) const;

  const char* typeName() const override { return "MeshRenderer"; }
  void OnEnable() override;
  void OnDisable() override;

  // For the frame walk.
  static const std::vector<MeshRenderer*>& live() { return LiveList<MeshRenderer>::items(); }
  // Model-space matrices of every drawn part (pivot x mesh placement), refreshed on pose change.
  std::span<const Mat4> partMeshMatrices() const;
  float footprintRadius() const;

 private:
  friend class LiveList<MeshRenderer>;
  void RefreshPose() const;
  // Copies a shared pose into this renderer's own, before that is changed.
  void OwnPose();
  std::span<const PartPose> parts() const;  // the pose drawn
  bool ValidPart(int part) const;

  std::string meshName_;
  std::shared_ptr<const Mesh> mesh_;
  std::shared_ptr<const Model> model_;
  std::shared_ptr<Material> material_ = Material::Default();
  bool ownsMaterial_ = false;
  bool hasColor_ = false;
  Vec4 color_{1.0f};
  std::vector<PartPose> poses_;
  mutable std::vector<Mat4> pivotMatrices_;
  mutable std::vector<Mat4> meshMatrices_;
  mutable bool poseDirty_ = true;
  const ModelPose* shared_ = nullptr;
  int liveSlot_ = -1;
};

}  // namespace engine
