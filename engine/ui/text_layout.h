#pragma once
#include <array>
#include <vector>

#include "engine/math/math.h"
#include "engine/render/world_text.h"
#include "engine/ui/color.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rich_text.h"

namespace engine {

class Font;

enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };

struct TextLayoutSettings {
  Rect rect;               // local space the text is placed in
  float fontSize = 60.0f;  // line height (ascent to descent) of unstyled characters
  TextAnchor alignment = TextAnchor::UpperLeft;
  HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
  VerticalWrapMode verticalOverflow = VerticalWrapMode::Overflow;
  float lineSpacing = 1.0f;  // multiplies line heights
  Vec4 color{1.0f};
};

// One character placed by the layout. Quad corners in the order lower-left, upper-left,
// upper-right, lower-right.
struct LaidChar {
  char32_t ch = 0;
  bool visible = false;  // has a picture and was not cut off
  int face = 0;          // 0 regular, 1 bold
  int line = 0;
  float size = 0.0f;
  Color32 color;
  std::array<Vec2, 4> corners{};
  std::array<Vec2, 4> uvs{};
};

struct TextLayout {
  std::vector<LaidChar> chars;  // one per displayed character
  int lineCount = 0;
  Vec2 extent{0.0f};  // width of the widest line, height of all lines
};

// Lays out styled characters in a rectangle: breaks lines at "\n" and, when wrapping, at the
// last space before the line would grow wider than the rectangle (inside a word when it has
// no space), aligns every line and the block, and cuts lines that do not fit under
// VerticalWrapMode::Truncate. `bold` may be null (bold characters then use `regular`).
TextLayout LayoutText(const std::vector<RichChar>& text, const Font& regular, const Font* bold,
                      const TextLayoutSettings& settings);

}  // namespace engine
