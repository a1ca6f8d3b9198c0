/*
 * Decides whether a window could be shown; the overload without parameters passes on what getenv
 * returns, which is null for an unset variable.
 */
#include "app/support/display_check.h"

#include <cstdlib>

namespace app {
namespace {
bool Set(const char* value) {
  return value && *value;
}
}  // namespace

bool NoDisplayAvailable(const char* sdlVideoDriver, const char* x11Display,
                        const char* waylandDisplay) {
  return !Set(sdlVideoDriver) && !Set(x11Display) && !Set(waylandDisplay);
}

bool NoDisplayAvailable() {
  return NoDisplayAvailable(std::getenv("SDL_VIDEODRIVER"), std::getenv("DISPLAY"),
                            std::getenv("WAYLAND_DISPLAY"));
}

}  // namespace app
