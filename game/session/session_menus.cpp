#include "game/session/session_menus.h"

#include "game/services/core/dbg.h"

const char* ToString(SessionMenu menu) {
  switch (menu) {
    case SessionMenu::MainMenu: return "MainMenu";
    case SessionMenu::PauseMenu: return "PauseMenu";
    case SessionMenu::EndGameMenu: return "EndGameMenu";
  }
  return "SessionMenu(?)";
}

// The menu manager is not part of the build yet: requests are logged so runs show where the
// screens would change.
void SessionMenus::InitializeMenus() {
  Dbg::Log(DbgCaller("SessionMenus"), "InitializeMenus");
}

void SessionMenus::Present(SessionMenu menu) {
  Dbg::Log(DbgCaller("SessionMenus"), std::string("Present ") + ToString(menu));
}
