#pragma once

union SDL_Event;

namespace app {

// Losing focus, minimising and going to the background pause the application; coming back
// resumes it (Runtime::SetApplicationPaused). True when the event was one of these.
bool HandleLifecycleEvent(const SDL_Event& event);

}  // namespace app
