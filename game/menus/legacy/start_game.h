#pragma once
#include "engine/core/component.h"

// The older frame's start button: a click starts the game through the hub.
class StartGame : public engine::Component {
 public:
  void OnButtonClick();
};
