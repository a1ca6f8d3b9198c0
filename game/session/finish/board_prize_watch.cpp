/*
 * Passes the running session, if there is one, to LevelEnd each frame; LevelEnd decides whether a
 * piece counts.
 */
#include "game/session/finish/board_prize_watch.h"

#include "game/session/data/game_data.h"
#include "game/session/finish/level_end.h"
#include "game/session/main.h"

void BoardPrizeWatch::Update() {
  Main* main = Main::Instance();
  SessionData* session = main ? main->GetGameData().sessionData() : nullptr;
  if (session) LevelEnd::NoteBoardPiece(*session);
}
