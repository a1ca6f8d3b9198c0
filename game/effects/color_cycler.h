#pragma once
#include <vector>

#include "engine/core/component.h"
#include "engine/math/color32.h"

namespace engine {
class MeshText;
}

// Repaints every visible character of the label on this object in one colour drawn from
// `colorOptions`, every `colorInterval` seconds of game time. The routine starts on the first
// frame and is not started again by a later enable.
class ColorCycler : public engine::Component {
 public:
  std::vector<engine::Color32> colorOptions;
  float colorInterval = 0.05f;
  engine::MeshText* m_TextComponent = nullptr;

  void Awake() override;
  void Start() override;
  const char* typeName() const override { return "ColorCycler"; }

 private:
  engine::Routine AnimateVertexColors();
};
