#pragma once
#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace engine {
class Animator;
}

// Switches the heads-up panel with the older frame's menu and shows the pause panel while
// the application is paused during play, or when the pause button is pressed.
class GameHUDController : public engine::Component {
 public:
  engine::GameObject* touchGlass = nullptr;
  engine::GameObject* gameHUDPanel = nullptr;
  engine::GameObject* pausePanel = nullptr;
  engine::GameObject* newHighScore = nullptr;
  engine::Animator* starAnimator = nullptr;

  void HideGameHUD(bool showMenu);
  void ShowPause(bool isPaused);
  void OnPauseButtonClicked();
  void ShowHighSCore();
  void PlayStar(std::int32_t a);

  void OnEnable() override;
  void OnDisable() override;
  void OnApplicationPause(bool paused) override;
};
