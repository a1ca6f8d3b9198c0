#include "game/debug/behaviours/vl_color_modifier.h"

#include <cmath>

#include "engine/math/color_hsv.h"

engine::Vec4 VLColorModifier::RotateHue(engine::Vec4 color, float angle) {
  engine::Hsv hsv = engine::RgbToHsv(engine::Vec3(color));
  // A non-finite angle has no whole-degree value: the hue stays. Beyond the integer range
  // only the angle's remainder matters (the same hue either way).
  double whole = std::isfinite(angle) ? std::trunc(static_cast<double>(angle)) : 0.0;
  if (std::abs(whole) > 1e15) whole = std::fmod(whole, 360.0);
  const long long turn = static_cast<long long>(whole);
  const long long degrees = static_cast<long long>(hsv.h * 360.0f) + turn;
  hsv.h = static_cast<float>(degrees % 360) / 360.0f;
  return engine::Vec4(engine::HsvToRgb(hsv), 1.0f);
}
