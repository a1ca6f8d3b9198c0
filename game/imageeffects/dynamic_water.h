#pragma once
#include <memory>

#include "engine/core/component.h"
#include "engine/math/math.h"
#include "engine/render/material.h"
#include "game/session/level/global_references.h"

// Drives the ripples of a water surface: ten slots in GlobalReferences form a ring, each
// ripple's phase rises 0.4 per second to 1, and the slots go to the surface's shared material
// every frame.
class DynamicWater : public engine::Component {
 public:
  static constexpr float kPhasePerSecond = 0.4f;

  std::shared_ptr<engine::Material> waveMaterial;
  engine::Ref<GlobalReferences> globals;

  void Start() override;
  void Update() override;
  // Starts a ripple at (world x, world z) in the next slot, overwriting whatever is there.
  void AddWave(engine::Vec2 pos, float strenght, float offset);

  const char* typeName() const override { return "DynamicWater"; }
};
