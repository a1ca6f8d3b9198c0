#include "app/support/device_vibration.h"

#include <SDL.h>

#include <memory>

#include "engine/haptics/controller_rumble.h"
#include "engine/haptics/vibration.h"
#include "engine/render/window.h"

namespace app {
namespace {
int gListener = 0;
}  // namespace

void InstallDesktopVibration() {
  if (gListener) return;
  auto rumble = std::make_unique<engine::ControllerRumble>();
  engine::ControllerRumble* events = rumble.get();
  engine::Vibration::Install(std::move(rumble));
  gListener =
      engine::Window::AddEventListener([events](const SDL_Event& e) { events->HandleEvent(e); });
}

void UninstallDesktopVibration() {
  if (!gListener) return;
  engine::Window::RemoveEventListener(gListener);
  gListener = 0;
  engine::Vibration::Install(nullptr);
}

}  // namespace app
