#pragma once
#include "app/support/game_hooks.h"

namespace app {

// Connects the game to the app: its startup, trace provider and autoplay bot.
void RegisterGame(GameHooks& hooks);

}  // namespace app
