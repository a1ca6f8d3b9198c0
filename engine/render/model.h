#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/math.h"
#include "engine/render/mesh.h"

namespace engine {

// One rigid piece of a compound model. A part turns about its pivot, which sits at `pivot`
// in its parent part's pivot space (model space for a root part); its mesh is placed at
// `meshOffset` from the pivot with `meshScale`. A part without a mesh is an attachment
// point (a hand that holds a rope).
struct ModelPart {
  std::string name;
  int parent = -1;  // index of an earlier part, -1 for a root part
  std::shared_ptr<const Mesh> mesh;
  Vec3 pivot{0.0f};
  Vec3 meshOffset{0.0f};
  Vec3 meshScale{1.0f};
  Vec4 tint{1.0f};  // multiplies the renderer's colour
};

// A posable body made of primitive parts, drawn by MeshRenderer through the same instanced
// batches as plain meshes (one batch per part mesh and material).
class Model {
 public:
  Model(std::string name, std::vector<ModelPart> parts);

  const std::string& name() const { return name_; }
  const std::vector<ModelPart>& parts() const { return parts_; }
  int FindPart(std::string_view name) const;
  // Parts with a mesh (the drawn ones).
  int meshPartCount() const { return meshPartCount_; }
  // Sphere around the model-space origin that holds the model at rest.
  Vec3 boundsCenter() const { return boundsCenter_; }
  float boundsRadius() const { return boundsRadius_; }
  float footprintRadius() const { return footprintRadius_; }

 private:
  std::string name_;
  std::vector<ModelPart> parts_;
  Vec3 boundsCenter_{0.0f};
  float boundsRadius_ = 0.0f;
  float footprintRadius_ = 0.0f;
  int meshPartCount_ = 0;
};

// Built-in models by name. "Character": a 1.8-unit figure standing on the origin, facing
// +z, with parts "Hips", "Spine", "Head", "UpperArmL", "UpperArmR", "HandL", "HandR", "UpperLegL",
// "UpperLegR".
class ModelLibrary {
 public:
  static std::shared_ptr<const Model> Find(std::string_view name);
};

}  // namespace engine
