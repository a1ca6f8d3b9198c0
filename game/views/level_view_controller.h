#pragma once
#include "game/views/view_controller.h"

namespace engine {
class Transform;
}

// The root view of a level template.
class LevelViewController : public ViewController {
 public:
  // Editor-set. Children of spawnPoints in order: the player's, then the enemies', the last
  // one the main enemy's.
  engine::Transform* spawnPoints = nullptr;
  engine::Transform* endPoint = nullptr;           // the finish line and the level's length
  engine::Transform* multipliersParent = nullptr;  // the level's rings lie under it

  void Link() override;
  // Shows the level, then every ring view among the active descendants of multipliersParent,
  // in hierarchy order, appending each to the session's multipliers first. The rings stay
  // children of the level: they are not linked.
  void Show() override;
  void Reset() override;

  const char* typeName() const override { return "LevelViewController"; }
};
