#pragma once
#include <cstdint>

#include "engine/math/math.h"

namespace engine {

// An 8-bit-per-channel colour, the form text meshes keep per vertex.
struct Color32 {
  std::uint8_t r = 255, g = 255, b = 255, a = 255;

  // Channels are clamped to 0..1 and rounded.
  static Color32 FromVec4(Vec4 c);
  Vec4 ToVec4() const;
  friend bool operator==(const Color32&, const Color32&) = default;
};

}  // namespace engine
