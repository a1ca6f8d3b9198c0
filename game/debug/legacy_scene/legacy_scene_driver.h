#pragma once
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/math/math.h"

namespace engine {
class Button;
class Transform;
}  // namespace engine

class GameHUDController;
class MenuController;
class RewardButtonScript;
class SettingsControllerScript;

// Drives the older frame's scene as a small endless runner: wires the layout's buttons to
// the widgets, steers the runner between three lanes by swipes (or the joystick), and turns
// the distance run into score, gems, progress and, at the end of the course, a game over.
class LegacySceneDriver : public engine::Component {
 public:
  // Editor-set.
  engine::Button* playButton = nullptr;
  engine::Button* pauseButton = nullptr;
  engine::Button* settingsButton = nullptr;
  engine::Button* sfxButton = nullptr;
  engine::Button* musicButton = nullptr;
  engine::Button* hapticsButton = nullptr;
  engine::Button* creditsButton = nullptr;
  engine::Button* logoButton = nullptr;
  engine::GameObject* settingsOverlay = nullptr;
  engine::GameObject* buttonsPanel = nullptr;
  MenuController* menu = nullptr;
  GameHUDController* hud = nullptr;
  SettingsControllerScript* settings = nullptr;
  RewardButtonScript* reward = nullptr;
  engine::Transform* runner = nullptr;
  float laneWidth = 2.5f;
  float courseLength = 120.0f;
  float gemSpacing = 10.0f;
  float steerSpeed = 8.0f;

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void OnSwipe(engine::Vec2 position);
  void OnStickMove(engine::Vec2 direction);
  void OnGameStart();
  void OpenSettings();
  void ToggleSfx();
  void ToggleMusic();
  void ToggleHaptics();
  void EndRun();

  int lane_ = 0;  // -1 left, 0 middle, 1 right
  float stick_ = 0.0f;
  float startZ_ = 0.0f;
  int scored_ = 0;
  int gems_ = 0;
  bool running_ = false;
};

// Registers the driver with the component registry.
void RegisterLegacySceneComponents();
