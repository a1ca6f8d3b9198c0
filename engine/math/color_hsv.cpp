/*
 * Converts colours between RGB and HSV by splitting the hue circle into six sectors, with red,
 * green and blue at 0, 2 and 4 sixths.
 */
#include "engine/math/color_hsv.h"

#include <algorithm>
#include <cmath>

namespace engine {

Hsv RgbToHsv(Vec3 rgb) {
  const float r = Clamp01(rgb.r), g = Clamp01(rgb.g), b = Clamp01(rgb.b);
  const float hi = std::max({r, g, b}), lo = std::min({r, g, b});
  const float span = hi - lo;
  Hsv out;
  out.v = hi;
  out.s = hi > 0.0f ? span / hi : 0.0f;
  if (span <= 0.0f) return out;
  float h;
  if (hi == r) {
    h = (g - b) / span;
  } else if (hi == g) {
    h = 2.0f + (b - r) / span;
  } else {
    h = 4.0f + (r - g) / span;
  }
  h /= 6.0f;
  // Reds leaning to blue come out negative: (1, 0, 0.5) gives -0.5 / 6, about -0.083, which wraps
  // to 0.917.
  out.h = h < 0.0f ? h + 1.0f : h;
  return out;
}

Vec3 HsvToRgb(Hsv hsv) {
  float h = std::isfinite(hsv.h) ? hsv.h - std::floor(hsv.h) : 0.0f;
  if (h >= 1.0f) h = 0.0f;  // floor rounding of tiny negatives
  const float s = std::isfinite(hsv.s) ? Clamp01(hsv.s) : 0.0f;
  const float v = std::isfinite(hsv.v) ? Clamp01(hsv.v) : 0.0f;
  const float x = h * 6.0f;
  const int sector = std::min(5, static_cast<int>(x));
  const float f = x - static_cast<float>(sector);
  // p is the lowest channel, q falls and t rises across the sector. Hue 0.5 at full s and v gives
  // sector 3, f 0, and (0, 1, 1).
  const float p = v * (1.0f - s), q = v * (1.0f - s * f), t = v * (1.0f - s * (1.0f - f));
  switch (sector) {
    case 0:
      return {v, t, p};
    case 1:
      return {q, v, p};
    case 2:
      return {p, v, t};
    case 3:
      return {p, q, v};
    case 4:
      return {t, p, v};
    default:
      return {v, p, q};
  }
}

}  // namespace engine
