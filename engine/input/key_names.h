#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

namespace engine {

// Keycode (SDL's) of a key name such as "space", "k", "left shift" or "escape"; names are
// case-insensitive. Nothing for an unknown name.
std::optional<std::int32_t> KeyCodeFromName(std::string_view name);

}  // namespace engine
