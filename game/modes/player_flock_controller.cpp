/*
 * The "Player" mask is fixed at construction; no later call changes it.
 */
#include "game/modes/player_flock_controller.h"

#include "engine/core/layers.h"

PlayerFlockController::PlayerFlockController(GameData& gameData)
    : gameData(&gameData), playerLayerMask(engine::Layers::GetMask({"Player"})) {}
