#pragma once
#include "engine/core/component.h"

namespace engine {
class Text;
}

// A small line over every screen while the device store cannot keep the player's progress
// (read-only or full disk, another instance holding the store): the player is told rather
// than finding the progress gone on the next start.
class StoreFailureNotice : public engine::Component {
 public:
  engine::Text* label = nullptr;  // editor-set; shown only while saving fails

  void Update() override;
  const char* typeName() const override { return "StoreFailureNotice"; }
};
