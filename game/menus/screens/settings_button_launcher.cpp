/*
 * Looks for the settings panel among the manager's menus at click time and opens the first one
 * found, or does nothing when there is none.
 */
#include "game/menus/screens/settings_button_launcher.h"

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "game/menus/menu_manager.h"
#include "game/menus/screens/settings_panel.h"

void SettingsButtonLauncher::Start() {
  if (auto* button = gameObject().GetComponent<engine::Button>()) {
    button->onClick.AddListener(engine::Action(this, &SettingsButtonLauncher::OnClick));
  }
}

void SettingsButtonLauncher::OnClick() {
  MenuManager* manager = MenuManager::Instance();
  if (!manager) return;
  for (IMenu* menu : manager->menus()) {
    if (auto* panel = dynamic_cast<SettingsPanel*>(menu)) {
      // Its own object goes along as the opener, which the panel hides until it closes.
      panel->Open(&gameObject());
      return;
    }
  }
}
