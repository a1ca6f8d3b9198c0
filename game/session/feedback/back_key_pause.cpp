/*
 * Maps one key press to the handler of the matching menu button, looked up among the menus at the
 * moment of the press. Without a session, or without the wanted menu, the press does nothing.
 */
#include "game/session/feedback/back_key_pause.h"

#include "engine/input/input.h"
#include "game/menus/menu_manager.h"
#include "game/menus/screens/in_game_menu.h"
#include "game/menus/screens/pause_menu.h"
#include "game/session/data/game_data.h"
#include "game/session/main.h"

namespace {
// Returns the first menu whose dynamic type is M or derives from it, or null when there is no
// manager or no match.
template <class M>
M* FindMenu() {
  MenuManager* menus = MenuManager::Instance();
  if (!menus) return nullptr;
  for (IMenu* menu : menus->GetAllMenus()) {
    if (auto* found = dynamic_cast<M*>(menu)) return found;
  }
  return nullptr;
}
}  // namespace

void BackKeyPause::Update() {
  if (!engine::Input::GetKeyDown("escape") && !engine::Input::GetKeyDown("AC Back")) return;
  Main* main = Main::Instance();
  SessionData* session = main ? main->GetGameData().sessionData() : nullptr;
  if (!session) return;
  // Tested before the state, so a paused session resumes whatever its state, and one press never
  // both resumes and pauses.
  if (session->isPaused) {
    if (auto* pause = FindMenu<PauseMenu>()) pause->OnResumeButton();
  } else if (session->state() == SessionState::PLAY) {
    if (auto* inGame = FindMenu<InGameMenu>()) inGame->OnPauseButtonClick();
  }
}
