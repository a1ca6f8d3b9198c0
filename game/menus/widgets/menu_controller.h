#pragma once
#include "engine/core/component.h"
#include "engine/core/game_object.h"

// The older frame's menu container: shown and hidden by the hub's ShowMenu; its play button
// hides it and starts the game. While it is enabled the app runs at 30 frames per second
// without vertical sync.
class MenuController : public engine::Component {
 public:
  engine::GameObject* startButton = nullptr;
  engine::GameObject* menuContainer = nullptr;

  void ShowMenu(bool shouldShow);
  void OnPlayButtonClick();
  void OnRateButtonClicked();

  void OnEnable() override;
  void OnDisable() override;

 private:
  int previousFrameRate_ = -1;
  bool previousVSync_ = true;
};
