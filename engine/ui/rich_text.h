#pragma once
#include <string_view>
#include <vector>

#include "engine/math/math.h"

namespace engine {

// One displayed character of a text and the style its markup gives it.
struct RichChar {
  char32_t ch = 0;
  bool hasColor = false;       // a <color> tag applies
  bool colorHasAlpha = false;  // ... and it named an alpha
  Vec4 color{1.0f};
  bool bold = false;
  bool italic = false;
  float size = 0.0f;  // from a <size> tag; 0: the text's own size
};

// Splits a text into styled characters. With `markup` the tags <b>, <i>, <size=N> and
// <color=#RRGGBB> / <color=#RRGGBBAA> / <color=name> (values may be quoted) and their closing
// tags style what they enclose and are not displayed; a closing tag without its opening one is
// dropped. Anything else between angle brackets is shown as written.
std::vector<RichChar> ParseRichText(std::u32string_view text, bool markup);

}  // namespace engine
