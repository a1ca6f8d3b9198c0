#pragma once
#include <cstdint>
#include <string>

#include "engine/core/component.h"
#include "engine/math/math.h"

namespace engine {
class Text;
}

// Fills a plain UI text for a floating text.
class TextFloatingText : public engine::Component {
 public:
  engine::Text* text = nullptr;  // editor-set

  void Init(const std::string& txt, std::int32_t fontSize, engine::Vec4 color);
  const char* typeName() const override { return "TextFloatingText"; }
};
