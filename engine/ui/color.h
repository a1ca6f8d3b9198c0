#pragma once
#include <cstdint>
#include <string_view>

#include "engine/math/math.h"

namespace engine {

// An 8-bit-per-channel colour, the form text meshes keep per vertex.
struct Color32 {
  std::uint8_t r = 255, g = 255, b = 255, a = 255;

  static Color32 FromVec4(Vec4 c);
  Vec4 ToVec4() const;
  friend bool operator==(const Color32&, const Color32&) = default;
};

// Reads "#RRGGBB", "#RRGGBBAA", "#RGB" or a few colour names ("red", "white", ...). The alpha
// is 1 unless the text gives one; `hasAlpha` tells whether it did. False for anything else.
bool ParseHtmlColor(std::string_view text, Vec4& out, bool* hasAlpha = nullptr);

}  // namespace engine
