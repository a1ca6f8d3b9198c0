#pragma once
#include "engine/math/math.h"

class VLColorModifier {
 public:
  // `color` (RGBA) with its hue turned by `angle` degrees (both truncated to whole degrees);
  // alpha comes back as 1. Any angle gives a valid colour: a negative hue wraps around.
  static engine::Vec4 RotateHue(engine::Vec4 color, float angle);
};
