#pragma once
#include "engine/core/component.h"
#include "engine/math/math.h"

// Holds its object's world rotation at fixed Euler angles, whatever its parent does.
class FixedRotation : public engine::Component {
 public:
  engine::Vec3 rotationAtStart{0.0f};  // editor-set, degrees

  void Update() override;
  const char* typeName() const override { return "FixedRotation"; }
};
