/*
 * Resolves the layer name to a mask once and keeps a pointer to the game data, not a copy.
 */
#include "game/modes/endboard_controller.h"

#include "engine/core/layers.h"

EndboardController::EndboardController(GameData& gameData)
    : gameData(&gameData), eblayerMask(engine::Layers::GetMask({"Endboard"})) {}
