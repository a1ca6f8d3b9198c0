#pragma once
#include "engine/core/component.h"

namespace engine {
class Text;
}

// Keeps the Text on its object showing what `source` shows, for a drop shadow drawn as an
// earlier sibling of the caption it shades.
class TextShadow : public engine::Component {
 public:
  engine::Text* source = nullptr;  // editor-set

  void LateUpdate() override;
  const char* typeName() const override { return "TextShadow"; }
};
