#pragma once
#include "engine/input/finger.h"
#include "engine/math/math.h"
#include "game/session/i_controller.h"

// Steering by velocity instead of position: a horizontal drag sets the player's sideways
// velocity so that a drag across half the screen in one frame would carry it
// (roadWidth - 2) x sensitivity units in that frame; lifting the finger stops it. Touches are
// taken at any time while isTesting is on (it is from construction).
class SlideInputController : public IController {
 public:
  explicit SlideInputController(GameData& gameData);

  void OnFingerDown(const engine::Finger& finger);
  void OnFingerSet(const engine::Finger& finger);
  void OnFingerUp(const engine::Finger& finger);
  // A screen delta in pixels as it would measure on a 1080 x 1920 screen.
  static engine::Vec3 AdjustDiff(engine::Vec3 diff);

  void Execute() override {}
  void Destroy() override;

  GameData* gameData;
  float screenWidth;
  bool isTesting;

 private:
  bool Accepts() const;
};
