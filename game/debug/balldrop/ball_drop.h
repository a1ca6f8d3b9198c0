#pragma once
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"

class DynamicWater;

// A ball that splashes into the water: once it is down to height 0 it starts a ripple where it
// fell, leaves a splash behind and drops again from a random point high above, turned at
// random.
class BallDrop : public engine::Component {
 public:
  static constexpr float kStrength = 0.2f;
  static constexpr float kOffset = 0.4f;

  DynamicWater* dynamicWater = nullptr;
  std::string particlePF;  // resource path of the splash template

  void Update() override;

  const char* typeName() const override { return "BallDrop"; }
};

// Registers BallDrop with its editor-set fields. Safe to call twice.
void RegisterBallDropComponents();
