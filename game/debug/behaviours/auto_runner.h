#pragma once
#include "engine/core/component.h"
#include "engine/math/math.h"

class PlayerAnimationController;

// Runs its object straight ahead, from the older frame's game start on.
class AutoRunner : public engine::Component {
 public:
  bool shouldRun = false;
  float moveSpeed = 0.0f;
  float movK = 0.0f;  // smoothing factor, clamped to [0, 1]
  engine::Vec3 runningDirection{0.0f, 0.0f, 1.0f};
  PlayerAnimationController* pac = nullptr;

  bool Run() const { return shouldRun; }
  // A change switches the animation to Run or Idle; writing the current value does nothing.
  void SetRun(bool run);
  void StartRunning();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void FixedUpdate() override;
  const char* typeName() const override { return "AutoRunner"; }
};
