#pragma once
#include "engine/core/object.h"
#include "engine/input/finger.h"
#include "engine/math/math.h"
#include "game/session/i_controller.h"

namespace engine {
class Camera;
}

class GameData;
class SessionData;

// The player's one finger. A press shoots the rope (a runner jumps first), a held finger's
// horizontal drag steers the player sideways, a release lets go with a forward push. Input is
// open only while the session is playable in COUNTDOWN or PLAY and not paused.
//
// A finger's effects last only while input is open: when it closes (the finish crossing, a
// pause) the held finger is dropped, so neither a stale steering displacement nor a pending
// press outlives it, and that finger's later updates and release do nothing.
class InputController : public IController {
 public:
  // Steering moves the player this share of the way to its target each frame, and never
  // farther than this from the centre line.
  static constexpr float kSteerBlend = 0.6f;
  static constexpr float kCourseHalfWidth = 6.0f;

  explicit InputController(GameData& gameData);

  void OnFingerDown(const engine::Finger& finger);
  // Every frame while the finger is down, moving or not.
  void OnFingerSet(const engine::Finger& finger);
  void OnFingerUp(const engine::Finger& finger);

  // Drops the finger when input has closed since the last frame, and clears the steering
  // displacement of a frame in which the finger did not steer.
  void Execute() override;
  void Destroy() override;
  // Forgets the held finger: no press pending, no displacement, and its updates and release
  // are ignored until the next press.
  void DropFinger();

  // `dir` turned by `theta` degrees about the world up axis.
  static engine::Vec3 RotateBy(engine::Vec3 dir, float theta);
  // The camera's screen-to-world point of the finger at depth 0, with z set to 0; zero when
  // there is no camera.
  engine::Vec3 GetWorldPosition(const engine::Finger& finger) const;
  // A screen delta in pixels as it would measure on a 1080 x 1920 screen.
  static engine::Vec3 AdjustDiff(engine::Vec3 diff);

  GameData* gameData;
  engine::Ref<engine::Camera> camera;

 private:
  // The running session when input is open for it, else null.
  SessionData* OpenSession() const;

  bool fingerDropped_ = false;
  bool steeredThisFrame_ = false;
  bool wasOpen_ = false;
};
