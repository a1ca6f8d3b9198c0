#pragma once
#include "engine/core/component.h"

// Destroys its object once more than m_Delay seconds have passed since it was created.
class SelfDestroy : public engine::Component {
 public:
  float m_Delay = 1.0f;
  float m_Time = 0.0f;  // creation time

  void Awake() override;
  void Update() override;
  const char* typeName() const override { return "SelfDestroy"; }
};
