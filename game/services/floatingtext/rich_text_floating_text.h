#pragma once
#include <cstdint>
#include <string>

#include "engine/core/component.h"
#include "engine/math/math.h"

namespace engine {
class Text;
}

// Fills a UI text that takes colour markup (per-character vertex colours) for a floating
// text.
class RichTextFloatingText : public engine::Component {
 public:
  engine::Text* text = nullptr;  // editor-set

  void Init(const std::string& txt, std::int32_t fontSize, engine::Vec4 color);
  const char* typeName() const override { return "RichTextFloatingText"; }
};
