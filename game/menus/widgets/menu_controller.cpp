/*
 * Shows or hides the menu container on the hub's ShowMenu event, and overrides the application's
 * frame pacing while enabled. The earlier settings are read before being overwritten, which the
 * restore on disable depends on.
 */
#include "game/menus/widgets/menu_controller.h"

#include "engine/core/application.h"
#include "game/menus/legacy/vl_player_events.h"

namespace {
using FlagHandler = engine::Callback<void(bool)>;
}

void MenuController::OnEnable() {
  previousFrameRate_ = engine::Application::targetFrameRate();
  previousVSync_ = engine::Application::vSync();
  engine::Application::setTargetFrameRate(30);
  engine::Application::setVSync(false);
  VLPlayerEvents::ShowMenu.Add(FlagHandler(this, &MenuController::ShowMenu));
}

void MenuController::OnDisable() {
  VLPlayerEvents::ShowMenu.Remove(FlagHandler(this, &MenuController::ShowMenu));
  // The rest of the app gets its own pace back.
  engine::Application::setTargetFrameRate(previousFrameRate_);
  engine::Application::setVSync(previousVSync_);
}

void MenuController::ShowMenu(bool shouldShow) {
  if (menuContainer) menuContainer->SetActive(shouldShow);
}

// Hides the menu through the hub, so this object's own handler and the heads-up panel's follow the
// same event.
void MenuController::OnPlayButtonClick() {
  VLPlayerEvents::ShowMenu.Invoke(false);
  VLPlayerEvents::OnGameStart.Invoke();
}

void MenuController::OnRateButtonClicked() {}
