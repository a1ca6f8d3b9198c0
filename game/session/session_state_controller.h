#pragma once
#include "game/services/core/event_payload.h"
#include "game/session/i_controller.h"

class GameData;

// The first controller of every session: logs and enters every session state (analytics at
// START, the jump off at PLAY, the end menu at END_ANIMATION, the end-of-level steps at END)
// and ends the session when the pause menu's home button is pressed.
class SessionStateController : public IController {
 public:
  // Subscribes, then sets the state to START, whose handlers run at once.
  explicit SessionStateController(GameData& gameData);

  void OnStateChanged(const EventPayload* obj);
  void OnHomeButtonClick(const EventPayload* data);
  void Execute() override {}
  void Destroy() override;

  // Jump-off velocity at PLAY: (0, jumpVel / 3, jumpVel / 3).
  static constexpr float kJumpShare = 3.0f;
  // Frame ends between the end of one session and the start of the next.
  static constexpr float kFramesBetweenSessions = 3.0f;

 private:
  void EnterPlay();
  // Attempts of level 1, the analytics report, the level advance after a win, the save,
  // the teardown and the next session three frames later.
  void End();

  GameData& gameData;
};
