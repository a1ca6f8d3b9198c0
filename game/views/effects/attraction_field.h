#pragma once
#include <string>
#include <vector>

#include "engine/core/component.h"

// Pulls the rigid bodies of tagged objects toward a point above the field with a force that
// falls off with the square of the distance, for fieldTime seconds after activation (without
// end when fieldTime <= 0). Velocities are zeroed every frame, so no speed builds up.
class AttractionField : public engine::Component {
 public:
  std::vector<std::string> effectedTags;  // editor-set
  bool fieldActive = false;
  float fieldTime = 5.0f;
  float forceValue = 1.0f;
  float _timeSinceFieldActivated = 0.0f;
  float yOffset = 0.5f;

  void ActivateField(bool activate);

  void Update() override;
  const char* typeName() const override { return "AttractionField"; }
};
