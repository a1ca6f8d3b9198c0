#pragma once
#include <cstdint>

#include "engine/core/component.h"
#include "engine/math/math.h"

enum class OscillationType : std::int32_t { Sin = 0, PendulumCenter = 1, PendulumEdge = 2 };

// Moves its object back and forth along a local direction: a bounce with rests (Sin), a
// swing about the start (PendulumCenter) or a swing from one end (PendulumEdge).
class OscillatorScript : public engine::Component {
 public:
  float maxDisplacement = 0.0f;
  OscillationType oscillationType = OscillationType::Sin;
  bool shouldMove = false;
  float duration = 0.0f;  // seconds of a half cycle
  float restDuration = 0.0f;
  float downK = 0.0f;  // speed factor of the falling half
  engine::Vec3 direction{0.0f};
  float startOffset = 0.0f;  // seconds before moving

  float radianStep = 0.0f;
  float theta = 0.0f;
  float _timeSinceRestStart = 0.0f;
  float _currentDisplacement = 0.0f;
  float _timeSinceStart = 0.0f;
  engine::Vec3 transformedDir{0.0f};

  bool shouldRotate = false;   // read by nothing
  float rotationSpeed = 0.0f;  // read by nothing
  engine::Vec3 defaultPos{0.0f};
  engine::Vec3 rotationAxis{0.0f};  // read by nothing

  void Start() override;
  void Update() override;
  const char* typeName() const override { return "OscillatorScript"; }
};
