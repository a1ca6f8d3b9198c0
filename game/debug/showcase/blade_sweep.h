#pragma once
#include "engine/core/component.h"
#include "engine/math/math.h"

// Moves its object from `from` to `to` (world positions) over `seconds`, waits as long,
// then again from the start: a blade passing through what lies between.
class BladeSweep : public engine::Component {
 public:
  engine::Vec3 from{0.0f};  // editor-set
  engine::Vec3 to{0.0f};    // editor-set
  float seconds = 1.0f;     // editor-set
  float delay = 0.5f;       // editor-set: before the first pass

  void Start() override;
  void Update() override;
  const char* typeName() const override { return "BladeSweep"; }

 private:
  float elapsed_ = 0.0f;
};
