#pragma once
#include "game/leveleditor/obstacle_data.h"
#include "game/views/game_element_view_controller.h"

namespace engine {
class RigidBody;
}

// The root of an obstacle: lays its blocks (the direct children, each with a rigid body and
// an ObstacleBlockCollider) out by the obstacle's shape when it is linked.
class ObstacleViewController : public GameElementViewController {
 public:
  static constexpr float kSpacing = 1.01f;

  ObstacleData obstacleData;  // editor-set; only obstacleType is read
  engine::RigidBody* rigidbody = nullptr;
  bool physicsEnabled = false;

  // Makes the root kinematic and lays the blocks out by the root's local scale now: a scale
  // set after Link does not change the spacing.
  void Link() override;
  void Show() override;
  void Reset() override;
  void Rearrange();
  // Lets physics move the root and every block. For content; the game never calls it.
  void EnablePhysics();

  const char* typeName() const override { return "ObstacleViewController"; }
};
