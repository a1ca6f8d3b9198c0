#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/math/math.h"

// Shared wave slots of the water effect, on the scene object named "Globals".
class GlobalReferences : public engine::Component {
 public:
  static constexpr int kWaveSlots = 10;

  std::int32_t waveCounter = 0;
  std::vector<bool> wavesIsMoving;
  std::vector<float> waveTimers;
  std::vector<engine::Vec4> collisionVectors;
  std::vector<float> collisionWaveOffsets;

  // Every slot starts idle, at zero.
  void Start() override;

  const char* typeName() const override { return "GlobalReferences"; }
};
