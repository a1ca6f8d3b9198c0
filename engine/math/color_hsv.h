#pragma once
#include "engine/math/math.h"

namespace engine {

// Hue, saturation and value, each in [0, 1] (hue 0 and 1 are red).
struct Hsv {
  float h = 0.0f, s = 0.0f, v = 0.0f;
};

// Channels are clamped to [0, 1] first; a grey has hue 0 and saturation 0.
Hsv RgbToHsv(Vec3 rgb);
// Any finite hue is taken modulo 1, so -1/12 is the same hue as 11/12; saturation and value
// are clamped to [0, 1], so the result is always a valid colour.
Vec3 HsvToRgb(Hsv hsv);

}  // namespace engine
