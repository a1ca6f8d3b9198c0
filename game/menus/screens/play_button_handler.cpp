/*
 * Acts on pointer down rather than on a completed click, and does nothing without a MenuManager.
 */
#include "game/menus/screens/play_button_handler.h"

#include "game/menus/menu_manager.h"
#include "game/menus/screens/in_game_menu.h"

void PlayButtonHandler::OnPointerDown(engine::PointerEventData& event) {
  (void)event;
  if (MenuManager* manager = MenuManager::Instance()) manager->Present<InGameMenu>();
}
