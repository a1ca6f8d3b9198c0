/*
 * Looks up the "Obstacle" mask once, at construction; Execute never refreshes it.
 */
#include "game/modes/collision_controller.h"

#include "engine/core/layers.h"

CollisionController::CollisionController(GameData& gameData)
    : gameData(&gameData), obstacleLayerMask(engine::Layers::GetMask({"Obstacle"})) {}
