/*
 * Adds nothing but a type name to the game element view.
 */
#pragma once
#include "game/views/game_element_view_controller.h"

// A speed-up marker element.
class SpeedUpViewController : public GameElementViewController {
 public:
  const char* typeName() const override { return "SpeedUpViewController"; }
};
