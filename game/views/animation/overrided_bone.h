#pragma once
#include "engine/core/component.h"
#include "engine/math/math.h"

// Eases a bone's local rotation toward fixed Euler angles after the animation has posed it.
class OverridedBone : public engine::Component {
 public:
  engine::Vec3 targetEuler{0.0f};

  engine::Vec3 localEuler() const { return _localEuler; }

  void Start() override;
  void LateUpdate() override;
  const char* typeName() const override { return "OverridedBone"; }

 private:
  engine::Vec3 _localEuler{0.0f};
};
