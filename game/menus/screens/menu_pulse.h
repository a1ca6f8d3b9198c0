#pragma once
#include "engine/core/component.h"
#include "engine/math/math.h"
#include "engine/tween/tween.h"

// Breathes its object's scale while enabled, on unscaled time, to draw the eye to a prompt.
class MenuPulse : public engine::Component {
 public:
  float scale = 1.08f;  // peak, relative to the object's own scale
  float period = 1.0f;  // seconds for one grow and shrink

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  const char* typeName() const override { return "MenuPulse"; }

 private:
  engine::Vec3 baseScale_{1.0f};
  engine::Tween tween_;
};
