#pragma once
#include <string>

#include "engine/core/component.h"
#include "engine/math/math.h"

namespace engine {
class WorldText;
}

// A world-space label that pops up, grows past its size and settles, rises and fades each
// time ShowFloatingText is called. One sequence id is shared by every such label, so a new
// show cuts short whichever label was animating. Runs on unscaled time.
class FloatingTextScript : public engine::Component {
 public:
  static constexpr const char* kSequenceId = "floatEnc";

  engine::WorldText* text = nullptr;  // editor-set; the WorldText on this object when unset
  engine::Vec3 defaultPos{0.0f};
  engine::Vec3 defaultScale{1.0f};
  float floatHeight = 2.0f;
  float duration = 2.0f;
  float startY = 2.4f;  // kept for content; the rise starts from defaultPos

  void ShowFloatingText(const std::string& textValue, engine::Vec4 color);

  void Awake() override;
  // Hides the label and takes its current place and size as the defaults.
  void OnEnable() override;
  const char* typeName() const override { return "FloatingTextScript"; }
};
