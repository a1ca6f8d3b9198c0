#pragma once
#include <string>
#include <string_view>

#include "engine/core/game_object.h"
#include "engine/math/math.h"
#include "engine/ui/color.h"

// Small colour, layer and force helpers.
class Util {
 public:
  Util() = delete;

  // "RRGGBB", upper case; alpha is dropped.
  static std::string ColorToHex(engine::Color32 color);
  static std::string ColorToHex(engine::Vec4 color);
  // Characters 0-1, 2-3, 4-5 as red, green, blue bytes; alpha 1. A text that is not six hex
  // digits (extra characters after them are ignored) gives magenta, logged.
  static engine::Vec4 HexToColor(std::string_view hex);
  static bool TryHexToColor(std::string_view hex, engine::Vec4& out);

  // The object's layer and, depth first, every descendant's.
  static void SetLayerRecursively(engine::GameObject* obj, int newLayer);

  // Base 4 in fever, else 2.5, scaled by how weak the force is (squared length s): s > 100
  // x1.5, 25 <= s < 100 x3, 10 <= s < 25 x5, s < 10 x7, and exactly 100 x1.
  static float GetForceMultiplier(engine::Vec3 force, bool isFever);

  static constexpr engine::Vec4 kMagenta{1.0f, 0.0f, 1.0f, 1.0f};
};
