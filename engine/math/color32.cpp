/*
 * Converts colours between float channels and bytes, scaling by 255.
 */
#include "engine/math/color32.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Rounds to the nearest step: 0.5 gives 127.5, stored as 128.
std::uint8_t ToByte(float v) {
  return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

Color32 Color32::FromVec4(Vec4 c) {
  return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
}

Vec4 Color32::ToVec4() const {
  return Vec4(r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f);
}

}  // namespace engine
