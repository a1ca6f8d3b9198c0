#pragma once
#include "game/session/i_controller.h"

namespace engine {
class Transform;
}
class GameData;

// Keeps the game camera's target level with the player along the course, on the centre
// line whatever the player's sideways position.
class SimpleCameraFollowController : public IController {
 public:
  explicit SimpleCameraFollowController(GameData& gameData);
  void Execute() override;
  void Destroy() override {}

 private:
  GameData* gameData;
  engine::Transform* cameraTarget = nullptr;
};
