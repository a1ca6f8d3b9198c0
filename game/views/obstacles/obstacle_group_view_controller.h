#pragma once
#include "game/views/game_element_view_controller.h"

// A plain element view for a group of obstacles.
class ObstacleGroupViewController : public GameElementViewController {
 public:
  const char* typeName() const override { return "ObstacleGroupViewController"; }
};
