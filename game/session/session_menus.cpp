/*
 * Turns the session's menu requests into calls on the menu manager. Present and InitializeMenus
 * both fetch the manager through one helper, which logs the request when there is none, and they
 * then do nothing.
 */
#include "game/session/session_menus.h"

#include "game/menus/menu_manager.h"
#include "game/menus/screens/end_game_menu.h"
#include "game/menus/screens/main_menu.h"
#include "game/menus/screens/pause_menu.h"
#include "game/services/core/dbg.h"

const char* ToString(SessionMenu menu) {
  switch (menu) {
    case SessionMenu::MainMenu:
      return "MainMenu";
    case SessionMenu::PauseMenu:
      return "PauseMenu";
    case SessionMenu::EndGameMenu:
      return "EndGameMenu";
  }
  // Reached only by a value outside the enum, since each case above returns.
  return "SessionMenu(?)";
}

namespace {
// Scenes without a menu canvas (tools, tests) run the session alone.
MenuManager* Manager(const char* request) {
  MenuManager* manager = MenuManager::Instance();
  if (!manager) Dbg::Log(DbgCaller("SessionMenus"), std::string("no menu manager for ") + request);
  return manager;
}
}  // namespace

void SessionMenus::InitializeMenus() {
  if (MenuManager* manager = Manager("InitializeMenus")) manager->InitializeMenus();
}

void SessionMenus::Present(SessionMenu menu) {
  MenuManager* manager = Manager(ToString(menu));
  if (!manager) return;
  // The manager picks a screen by template argument, which must be known at compile time, so the
  // runtime value is mapped case by case; a new screen needs a case here and in ToString.
  switch (menu) {
    case SessionMenu::MainMenu:
      manager->Present<MainMenu>();
      break;
    case SessionMenu::PauseMenu:
      manager->Present<PauseMenu>();
      break;
    case SessionMenu::EndGameMenu:
      manager->Present<EndGameMenu>();
      break;
  }
}
