#pragma once
#include "engine/core/component.h"
#include "engine/math/math.h"

// A keyboard test mover: W / S forward and back, A / D left and right, at half of `speed`.
class SimpleThirdPersonController : public engine::Component {
 public:
  engine::Vec3 _velocity{0.0f};
  float speed = 1.0f;

  void Update() override;
  const char* typeName() const override { return "SimpleThirdPersonController"; }
};
