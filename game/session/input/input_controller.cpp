/*
 * Turns finger events into player state changes, sideways steering and the push of a release. The
 * constructor registers the three handlers as listeners, and each asks OpenSession first, so a
 * closed session makes them do nothing. They share the session's inputLastPos and touchDown, while
 * fingerDropped_ cuts a held finger off until the next press. Execute closes each frame: it
 * notices input going from open to closed and zeroes a displacement that no steering refreshed.
 */
#include "game/session/input/input_controller.h"

#include <cmath>

#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "game/services/core/dbg.h"
#include "game/services/core/log_color.h"
#include "game/session/data/config_data.h"
#include "game/session/data/game_data.h"
#include "game/views/characters/player_view_controller.h"

namespace {

constexpr float kNoTouchYet = -4000.0f;  // the record starts at -5000
constexpr float kReferenceWidth = 1080.0f;
constexpr float kReferenceHeight = 1920.0f;

using engine::FingerPhase;
using engine::Input;

// Destroy rebuilds its listeners through this helper instead of keeping handles, so phase, object
// and method must match those given to AddListener.
Input::FingerListener Listener(InputController* self,
                               void (InputController::*method)(const engine::Finger&)) {
  return Input::FingerListener(self, method);
}

}  // namespace

// The listeners are bound to this object, so Destroy has to run before it is freed.
InputController::InputController(GameData& gameData)
    : gameData(&gameData), camera(engine::Camera::main()) {
  Input::AddListener(FingerPhase::Down, Listener(this, &InputController::OnFingerDown));
  Input::AddListener(FingerPhase::Update, Listener(this, &InputController::OnFingerSet));
  Input::AddListener(FingerPhase::Up, Listener(this, &InputController::OnFingerUp));
  Dbg::Log(this, "Initialize InputController ", LogColor::DEEP_SKY_BLUE);
}

void InputController::Destroy() {
  Input::RemoveListener(FingerPhase::Down, Listener(this, &InputController::OnFingerDown));
  Input::RemoveListener(FingerPhase::Update, Listener(this, &InputController::OnFingerSet));
  Input::RemoveListener(FingerPhase::Up, Listener(this, &InputController::OnFingerUp));
}

void InputController::Execute() {
  SessionData* session = gameData->sessionData();
  if (!session) return;
  const bool open = OpenSession() != nullptr;
  // Only the change from open to closed drops the finger; while input stays closed this does
  // nothing more.
  if (wasOpen_ && !open) DropFinger();
  wasOpen_ = open;
  // A steered displacement survives the first Execute after it, which uses up the flag. If no
  // steering follows, the next Execute zeroes it.
  if (!steeredThisFrame_) session->playerInputDisplacementLastFrame = engine::Vec3(0.0f);
  steeredThisFrame_ = false;
}

void InputController::DropFinger() {
  // Set before the session check, so the finger counts as dropped even when there is no session to
  // clean up.
  fingerDropped_ = true;
  steeredThisFrame_ = false;
  SessionData* session = gameData->sessionData();
  if (!session) return;
  session->touchDown = false;
  session->playerInputDisplacementLastFrame = engine::Vec3(0.0f);
}

SessionData* InputController::OpenSession() const {
  SessionData* session = gameData->sessionData();
  if (!session || !session->isPlayable || session->isPaused) return nullptr;
  const SessionState state = session->state();
  // A press in COUNTDOWN can already change the player's state, but SwingController acts only in
  // PLAY, so a rope does not grow before then.
  if (state != SessionState::COUNTDOWN && state != SessionState::PLAY) return nullptr;
  return session;
}

void InputController::OnFingerDown(const engine::Finger& finger) {
  SessionData* session = OpenSession();
  if (!session) return;
  // The one place that lifts a drop: after a pause the player has to press again.
  fingerDropped_ = false;
  session->inputStartPos = finger.screenPosition;
  // Starting at the press point makes the first drag zero if the finger has not moved since.
  session->inputLastPos = finger.screenPosition;
  session->playerInputDisplacementLastFrame = engine::Vec3(0.0f);

  PlayerViewController* player = session->player;
  if (!player) return;
  const CharacterState state = player->GetCharacterState();
  if (state == CharacterState::Dead || state == CharacterState::Battle) return;
  // A swinging player keeps swinging. A runner jumps, and SwingController later turns that jump
  // into Hooking if touchDown is still set; the remaining states hook at once.
  if (state != CharacterState::Swinging) {
    player->ChangeState(state == CharacterState::Running ? CharacterState::Jumping
                                                         : CharacterState::Hooking);
  }
  session->touchDown = true;
}

void InputController::OnFingerSet(const engine::Finger& finger) {
  SessionData* session = OpenSession();
  if (!session || fingerDropped_) return;
  PlayerViewController* player = session->player;
  if (!player || player->GetCharacterState() == CharacterState::Battle) return;

  // With the starting record of -5000 the test fails, so the first update only stores its position
  // instead of steering by a huge drag.
  if (session->inputLastPos.x > kNoTouchYet) {
    const ConfigData& config = *gameData->configData();
    const float drag = finger.screenPosition.x - session->inputLastPos.x;
    // A drag from -slideWidth to slideWidth maps to -swingTheta to swingTheta. No drag gives t =
    // 0.5 and theta 0; a drag of half slideWidth gives t = 0.75 and half of swingTheta.
    const float t = engine::InverseLerp(-config.slideWidth, config.slideWidth, drag);
    const float theta = (-config.swingTheta + 2.0f * config.swingTheta * t) * engine::kDeg2Rad;

    engine::Transform& body = player->transform();
    const engine::Vec3 old = body.position();
    Agent& agent = player->agent();
    // As if hung from a rope of full length right above: sideways on the arc, slightly up.
    const engine::Vec3 target(
        engine::Clamp(config.swingRopeHeight * std::sin(theta) + agent.position.x,
                      -kCourseHalfWidth, kCourseHalfWidth),
        config.swingRopeHeight * (1.0f - std::cos(theta)) + agent.position.y, agent.position.z);
    // The target keeps the agent's z, so steering never changes forward travel. Near the edge, x =
    // 5.9 with a target clamped to 6 moves to 5.96.
    agent.position += (target - agent.position) * kSteerBlend;
    body.setPosition(agent.position);
    // Measured on the body, so it also includes any gap there was between the body and the agent's
    // position before this update.
    session->playerInputDisplacementLastFrame = body.position() - old;
    steeredThisFrame_ = true;
  }
  // Drag is therefore the movement since the previous update, not the distance from the press; a
  // finger held still steers by zero.
  session->inputLastPos = finger.screenPosition;
}

void InputController::OnFingerUp(const engine::Finger& /*finger*/) {
  SessionData* session = OpenSession();
  if (!session || fingerDropped_) return;
  session->touchDown = false;
  session->playerInputDisplacementLastFrame = engine::Vec3(0.0f);

  PlayerViewController* player = session->player;
  if (!player) return;
  // In these four states a release only clears the touch. In any other, a jump or a growing rope
  // included, it adds the push and starts Flying.
  switch (player->GetCharacterState()) {
    case CharacterState::Running:
    case CharacterState::Dead:
    case CharacterState::Battle:
    case CharacterState::Finished:
      return;
    default:
      break;
  }
  // Added to the current velocity, so the speed gained in the swing is kept.
  player->agent().velocity += engine::axis::kForward * gameData->configData()->swingPush;
  player->ChangeState(CharacterState::Flying);
}

engine::Vec3 InputController::RotateBy(engine::Vec3 dir, float theta) {
  return engine::AngleAxis(theta, engine::axis::kUp) * dir;
}

engine::Vec3 InputController::GetWorldPosition(const engine::Finger& finger) const {
  engine::Camera* cam = camera.get();
  // The camera was taken at construction; if that reference has become null, the current main
  // camera serves this call and is not stored.
  if (!cam) cam = engine::Camera::main();
  if (!cam) return engine::Vec3(0.0f);
  engine::Vec3 world = cam->ScreenToWorldPoint(engine::Vec3(finger.screenPosition, 0.0f));
  world.z = 0.0f;
  return world;
}

// Each axis scales on its own: on a 540 x 960 screen a delta of (10, 10) becomes (20, 20, 0). The
// divisors are the current screen size, so the result follows a resize.
engine::Vec3 InputController::AdjustDiff(engine::Vec3 diff) {
  // Screen sizes are at least one pixel.
  return engine::Vec3(diff.x * kReferenceWidth / static_cast<float>(engine::Screen::width()),
                      diff.y * kReferenceHeight / static_cast<float>(engine::Screen::height()),
                      0.0f);
}
