/*
 * Turns SDL application and window events into one pause flag for the runtime; other events leave
 * the flag as it was and answer false.
 */
#include "app/support/lifecycle_events.h"

#include <SDL.h>

#include "engine/core/runtime.h"

namespace app {

bool HandleLifecycleEvent(const SDL_Event& event) {
  bool pause = false;
  switch (event.type) {
    case SDL_APP_WILLENTERBACKGROUND:
      pause = true;
      break;
    case SDL_APP_DIDENTERFOREGROUND:
      pause = false;
      break;
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_MINIMIZED:
          pause = true;
          break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_RESTORED:
          pause = false;
          break;
        default:
          // Returning here, not breaking, keeps a mere window move from reaching the call below
          // with pause still false and resuming a paused game.
          return false;
      }
      break;
    default:
      return false;
  }
  engine::Runtime::Get().SetApplicationPaused(pause);
  return true;
}

}  // namespace app
