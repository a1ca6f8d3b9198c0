#pragma once
#include "engine/core/component.h"

class LaunchArcRenderer;

// Drives the launch arc on this object from the keyboard: the left and right arrows turn its
// heading, the up and down arrows change its launch speed; the arc is redrawn every frame.
// Put it before the arc on the object so the arc draws this frame's values.
class ArcSweepController : public engine::Component {
 public:
  float launchSpeed = 12.0f;
  float heading = 90.0f;   // degrees from +x toward +z
  float turnRate = 60.0f;  // degrees per second
  float speedRate = 6.0f;  // units per second, per second
  float minSpeed = 1.0f;
  float maxSpeed = 30.0f;

  void Awake() override;
  void Update() override;
  const char* typeName() const override { return "ArcSweepController"; }

  LaunchArcRenderer* arc = nullptr;
};
