#pragma once
#include <cstdint>
#include <string_view>

#include "engine/math/color32.h"
#include "engine/math/math.h"

namespace engine {

// Reads "#RRGGBB", "#RRGGBBAA", "#RGB" or a few colour names ("red", "white", ...). The alpha
// is 1 unless the text gives one; `hasAlpha` tells whether it did. False for anything else.
bool ParseHtmlColor(std::string_view text, Vec4& out, bool* hasAlpha = nullptr);

}  // namespace engine
