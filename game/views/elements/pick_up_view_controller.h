#pragma once
#include "engine/math/math.h"
#include "game/views/game_element_view_controller.h"

// A pickup that spins about the world axes.
class PickUpViewController : public GameElementViewController {
 public:
  engine::Vec3 rotateVector{0.0f};  // degrees per second
  bool isDirty = false;

  void Show() override;
  void Update() override;

  const char* typeName() const override { return "PickUpViewController"; }
};
