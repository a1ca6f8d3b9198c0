#pragma once
#include <cstdint>

#include "engine/core/component.h"
#include "engine/math/math.h"

enum class LerpToAxis : std::int32_t { OnlyY = 0, All = 1 };

// Eases this object toward a target transform after every frame's updates.
class LerpTo : public engine::Component {
 public:
  LerpToAxis axis = LerpToAxis::OnlyY;
  float lerpSpeed = 5.0f;
  engine::Transform* target = nullptr;
  engine::Vec3 offset{0.0f};
  bool includeRotation = false;
  float rotationSlerpSpeed = 0.0f;

  float DistanceToTarget() const;

  void LateUpdate() override;
  const char* typeName() const override { return "LerpTo"; }
};
