/*
 * The constructor ignores its argument, so the object holds no session data.
 */
#include "game/modes/battle_controller.h"

BattleController::BattleController(GameData& /*gameData*/) {}
