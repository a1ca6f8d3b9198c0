#pragma once
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class Camera;
}

// Turns its object about the vertical axis only, toward the main camera.
class BillboardFXOnlyY : public engine::Component {
 public:
  engine::Ref<engine::Camera> main;  // the main camera when the component was created

  void Awake() override;
  void Update() override;
  const char* typeName() const override { return "BillboardFXOnlyY"; }
};
