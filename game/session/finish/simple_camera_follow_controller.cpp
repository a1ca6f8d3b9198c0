/*
 * Copies the player's height and distance along the course to the camera target each frame, with x
 * fixed at 0. The target is fetched once, in the constructor, and without it Execute does nothing.
 */
#include "game/session/finish/simple_camera_follow_controller.h"

#include "engine/core/transform.h"
#include "game/session/data/game_data.h"
#include "game/session/main.h"
#include "game/views/characters/player_view_controller.h"

SimpleCameraFollowController::SimpleCameraFollowController(GameData& data)
    : gameData(&data), cameraTarget(Main::Instance() ? Main::Instance()->cameraTargetTransform : nullptr) {}

void SimpleCameraFollowController::Execute() {
  const SessionData* session = gameData->sessionData();
  if (!cameraTarget || !session || !session->player) return;
  const engine::Vec3 p = session->player->transform().position();
  cameraTarget->setPosition(engine::Vec3(0.0f, p.y, p.z));
}
