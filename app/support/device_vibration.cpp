/*
 * Installs the vibration back end for the platform, and removes it again. On the desktop a window
 * listener also feeds SDL events to the rumble object; the flag makes repeated calls harmless.
 */
#include "app/support/device_vibration.h"

#include <SDL.h>

#include <memory>

#include "engine/haptics/vibration.h"
#ifdef __EMSCRIPTEN__
#include "engine/haptics/browser_vibration.h"
#else
#include "engine/haptics/controller_rumble.h"
#include "engine/render/window.h"
#endif

namespace app {
namespace {
bool gInstalled = false;
#ifndef __EMSCRIPTEN__
[[maybe_unused]] int gListener = 0;  // the window's events reach the controllers through it
#endif
}  // namespace

// The one place that picks the platform's back end.
void InstallDeviceVibration() {
  if (gInstalled) return;
  gInstalled = true;
#ifdef __EMSCRIPTEN__
  engine::Vibration::Install(std::make_unique<engine::BrowserVibration>());
#else
  auto rumble = std::make_unique<engine::ControllerRumble>();
  // Ownership moves to Vibration on the next line, so the listener keeps this plain pointer.
  engine::ControllerRumble* events = rumble.get();
  engine::Vibration::Install(std::move(rumble));
  gListener =
      engine::Window::AddEventListener([events](const SDL_Event& e) { events->HandleEvent(e); });
#endif
}

void UninstallDeviceVibration() {
  if (!gInstalled) return;
  gInstalled = false;
#ifndef __EMSCRIPTEN__
  // The listener goes first, since it points at the rumble object that Vibration is about to give
  // up.
  engine::Window::RemoveEventListener(gListener);
  gListener = 0;
#endif
  engine::Vibration::Install(nullptr);
}

}  // namespace app
