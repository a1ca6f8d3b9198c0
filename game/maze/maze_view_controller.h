#pragma once
#include <memory>

#include "game/maze/maze.h"
#include "game/views/game_element_view_controller.h"

// The view of a maze placed as a game element.
class MazeViewController : public GameElementViewController {
 public:
  std::shared_ptr<Maze> maze;

  const char* typeName() const override { return "MazeViewController"; }
};
