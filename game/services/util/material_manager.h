#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/math/math.h"
#include "engine/render/material.h"

// The scene's sky, inner and outer material sets. The last one to wake is `instance`.
class MaterialManager : public engine::Component {
 public:
  static MaterialManager* instance;

  std::vector<std::shared_ptr<engine::Material>> skyboxMaterials;
  std::vector<std::shared_ptr<engine::Material>> outerMaterials;
  std::vector<std::shared_ptr<engine::Material>> innerMaterials;
  std::vector<engine::Vec4> icebergColors;
  std::vector<engine::Vec4> fogColors;
  // How many consecutive levels share one sky material.
  std::int32_t rotationFrequency = 4;

  // skyboxMaterials[((level - 1) / rotationFrequency) mod count]; null (logged) when there
  // are none.
  std::shared_ptr<engine::Material> GetSkybox(std::int32_t level) const;
  // Uniform picks from the engine's global random; null (logged) for an empty set.
  std::shared_ptr<engine::Material> GetInnerMaterial() const;
  std::shared_ptr<engine::Material> GetOuterMaterial() const;

  void Awake() override { instance = this; }
  void OnDestroy() override;
  const char* typeName() const override { return "MaterialManager"; }
};
