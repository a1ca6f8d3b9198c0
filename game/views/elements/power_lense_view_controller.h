#pragma once
#include "game/views/elements/ed_game_element_view_controller.h"

// A lens marker with its power.
class PowerLenseViewController : public EDGameElementViewController {
 public:
  float power = 0.0f;  // editor-set
  const char* typeName() const override { return "PowerLenseViewController"; }
};
