#include "game/menus/screens/end_game_menu.h"

#include "engine/core/callback.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/menus/screens/menu_game_data.h"
#include "game/services/core/dbg.h"
#include "game/session/data/game_data.h"

void EndGameMenu::OnInit(IMenuManager* menuManager) {
  Menu::OnInit(menuManager);
  gameData = MenuGameData();
  if (continueButton) {
    continueButton->onClick.AddListener(engine::Action(this, &EndGameMenu::OnContinue));
  }
}

void EndGameMenu::OnBeforeAppear() {
  Menu::OnBeforeAppear();
  if (!gameData) gameData = MenuGameData();
  SessionData* session = gameData ? gameData->sessionData() : nullptr;
  const bool won = session && session->isLevelCompleted;
  if (gameOverText) {
    gameOverText->text = won ? "You Win!" : "You Lost!";
    if (tintResult) gameOverText->color = won ? winColor : loseColor;
  }
}

void EndGameMenu::OnContinue() {
  if (!gameData) gameData = MenuGameData();
  SessionData* session = gameData ? gameData->sessionData() : nullptr;
  if (!session) {
    Dbg::LogWarning(this, "continue pressed without a running session");
    return;
  }
  if (session->state() != SessionState::END) session->setState(SessionState::END);
}
