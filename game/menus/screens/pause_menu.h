#pragma once
#include "game/menus/menu.h"

namespace engine {
class Button;
}

// The popup over the in-game menu while the session is paused: resume or go home.
class PauseMenu : public Menu {
 public:
  // Editor-set.
  engine::Button* resumeButton = nullptr;
  engine::Button* homeButton = nullptr;

  // Tells the session to resume before closing itself.
  void OnResumeButton();
  // Closes itself and brings up the main menu before telling the session to end.
  void OnHomeButton();

  void Start() override;
  const char* typeName() const override { return "PauseMenu"; }
};
