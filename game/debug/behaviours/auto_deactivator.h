#pragma once
#include "engine/core/component.h"

// Deactivates its object once it has been enabled for more than `duration` seconds; every
// enable starts the count again.
class AutoDeactivator : public engine::Component {
 public:
  float duration = 3.0f;
  float _timeElapsed = 0.0f;

  void OnEnable() override;
  void Update() override;
  const char* typeName() const override { return "AutoDeactivator"; }
};
