#pragma once

namespace app {

// True when nothing could show a window: no SDL video driver was chosen and there is neither
// an X11 nor a Wayland display. Null or empty values count as unset.
bool NoDisplayAvailable(const char* sdlVideoDriver, const char* x11Display,
                        const char* waylandDisplay);
// The same, from the environment.
bool NoDisplayAvailable();

}  // namespace app
