/*
 * Maps a key name to an SDL keycode by lowercasing it, replacing a few aliases and asking SDL's
 * name table.
 */
#include "engine/input/key_names.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <string>

namespace engine {
namespace {
std::string Lower(std::string_view s) {
  std::string out(s);
  // The unsigned char parameter matters: std::tolower is undefined for negative values, which
  // bytes above 127 can be where char is signed.
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}
}  // namespace

std::optional<std::int32_t> KeyCodeFromName(std::string_view name) {
  if (name.empty()) return std::nullopt;
  std::string key = Lower(name);
  // A few common spellings that SDL's own table does not know.
  if (key == "esc") key = "escape";
  if (key == "enter") key = "return";
  if (key == "spacebar") key = "space";
  const SDL_Keycode code = SDL_GetKeyFromName(key.c_str());
  if (code == SDLK_UNKNOWN) return std::nullopt;
  return static_cast<std::int32_t>(code);
}

}  // namespace engine
