/*
 * Passes a button click on as the hub's OnGameStart event.
 */
#include "game/menus/legacy/start_game.h"

#include "game/menus/legacy/vl_player_events.h"

void StartGame::OnButtonClick() {
  VLPlayerEvents::OnGameStart.Invoke();
}
