/*
 * Resolves the game record anew at each call, with a replacement taking precedence over Main's.
 */
#include "game/menus/screens/menu_game_data.h"

#include "game/services/core/event_payload.h"
#include "game/session/main.h"

namespace {
GameData*& Override() {
  static GameData* data = nullptr;
  return data;
}
}  // namespace

GameData* MenuGameData() {
  if (GameData* data = Override()) return data;
  Main* main = Main::Instance();
  return main ? &main->GetGameData() : nullptr;
}

void SetMenuGameData(GameData* data) {
  Override() = data;
}

const EventPayload& PayloadOf(const EventPayload* data) {
  static const EventPayload empty;
  // The empty payload is static, so the returned reference stays valid after the call.
  return data ? *data : empty;
}
