/*
 * Turns finger events into a sideways velocity on the player's agent; Execute has no part in it.
 * Down records the touch in the session, each Update converts that frame's horizontal movement to
 * a speed, and Up sets the speed to zero. All three handlers first ask Accepts, which also
 * guarantees them a session to dereference. The constructor adds the listeners and Destroy must
 * remove the same three.
 */
#include "game/modes/slide_input_controller.h"

#include <cmath>

#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/render/screen.h"
#include "game/services/core/dbg.h"
#include "game/services/core/log_color.h"
#include "game/session/data/game_data.h"
#include "game/session/input/input_controller.h"
#include "game/views/characters/player_view_controller.h"

namespace {

// An x above this limit means that a touch has been recorded; screen positions lie far above it.
constexpr float kNoTouchYet = -4000.0f;  // the record starts at -5000

using engine::FingerPhase;
using engine::Input;

// Adding and removing both build their listener here, so the two sides name the same object and
// method.
Input::FingerListener Listener(SlideInputController* self,
                               void (SlideInputController::*method)(const engine::Finger&)) {
  return Input::FingerListener(self, method);
}

}  // namespace

SlideInputController::SlideInputController(GameData& gameData)
    : gameData(&gameData),
      screenWidth(static_cast<float>(engine::Screen::width())),
      isTesting(true) {
  Input::AddListener(FingerPhase::Down, Listener(this, &SlideInputController::OnFingerDown));
  Input::AddListener(FingerPhase::Update, Listener(this, &SlideInputController::OnFingerSet));
  Input::AddListener(FingerPhase::Up, Listener(this, &SlideInputController::OnFingerUp));
  Dbg::Log(this, "Initialize InputController ", LogColor::DEEP_SKY_BLUE);
}

void SlideInputController::Destroy() {
  Input::RemoveListener(FingerPhase::Down, Listener(this, &SlideInputController::OnFingerDown));
  Input::RemoveListener(FingerPhase::Update, Listener(this, &SlideInputController::OnFingerSet));
  Input::RemoveListener(FingerPhase::Up, Listener(this, &SlideInputController::OnFingerUp));
}

bool SlideInputController::Accepts() const {
  const SessionData* session = gameData->sessionData();
  return session && (session->isPlayable || isTesting);
}

void SlideInputController::OnFingerDown(const engine::Finger& finger) {
  if (!Accepts()) return;
  SessionData& session = *gameData->sessionData();
  session.inputStartPos = finger.screenPosition;
  session.inputLastPos = finger.screenPosition;
}

void SlideInputController::OnFingerSet(const engine::Finger& finger) {
  if (!Accepts()) return;
  SessionData& session = *gameData->sessionData();
  // inputLastPos serves only as a sign that a touch was seen: an Update with no Down before it
  // records its position below and steers from the next one on. The distance itself comes from the
  // finger's own delta.
  if (session.inputLastPos.x > kNoTouchYet && session.player) {
    const ConfigData& config = *gameData->configData();
    // Limits one frame to a full screen width, which is twice the half-screen drag that the speed
    // is scaled to. With roadWidth 10, sensitivity 1 and a width of 1080, a drag of 54 pixels is 8
    // x 0.1 = 0.8 units; over 0.02 s that makes a velocity of 40.
    const float d = engine::Clamp(finger.screenDelta().x, -screenWidth, screenWidth);
    const float dt = engine::Time::deltaTime();
    // A frame without game time moves nothing: no speed comes of it.
    const float vx =
        dt > 0.0f ? (config.roadWidth - 2.0f) * config.sensitivity * (d / (screenWidth * 0.5f)) / dt
                  : 0.0f;
    session.player->agent().velocity.x = vx;
  }
  session.inputLastPos = finger.screenPosition;
}

void SlideInputController::OnFingerUp(const engine::Finger& /*finger*/) {
  if (!Accepts()) return;
  if (PlayerViewController* player = gameData->sessionData()->player) {
    player->agent().velocity.x = 0.0f;
  }
}

engine::Vec3 SlideInputController::AdjustDiff(engine::Vec3 diff) {
  return InputController::AdjustDiff(diff);
}
