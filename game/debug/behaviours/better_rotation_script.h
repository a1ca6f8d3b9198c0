#pragma once
#include <cstdint>

#include "engine/core/component.h"
#include "engine/math/math.h"

enum class spaceEnum : std::int32_t { Local = 0, World = 1 };

// Turns its object at a constant rate about x, y and z.
class BetterRotationScript : public engine::Component {
 public:
  engine::Vec3 rotateVector{0.0f};  // degrees per second
  spaceEnum rotateSpace = spaceEnum::Local;

  void Update() override;
  const char* typeName() const override { return "BetterRotationScript"; }
};
