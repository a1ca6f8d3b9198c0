#pragma once
#include "engine/core/component.h"

// Makes the camera on its object keep a depth texture for shaders to sample.
class EnableDepth : public engine::Component {
 public:
  void Start() override;

  const char* typeName() const override { return "EnableDepth"; }
};
