#pragma once
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class Camera;
}

// Points its object's forward axis at the main camera every frame.
class BillboardFX : public engine::Component {
 public:
  engine::Ref<engine::Camera> main;  // the main camera when the component was created

  void Awake() override;
  void Update() override;
  const char* typeName() const override { return "BillboardFX"; }
};
