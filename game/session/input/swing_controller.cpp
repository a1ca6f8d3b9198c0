/*
 * Drives the rope from the player's state, once per frame and only in PLAY. A held jump becomes
 * Hooking, Hooking grows the rope until it anchors and becomes Swinging, and the states without a
 * rope hide it. The growth is carried between frames by timeSinceShouldHook, and the outcome is
 * published in the session's hookPoint, ropeTip and ropeOut. InputController changes the same
 * player state from presses and releases, so each frame starts from the state found then.
 */
#include "game/session/input/swing_controller.h"

#include <cmath>

#include "engine/core/layers.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/physics/physics.h"
#include "engine/render/line_renderer.h"
#include "game/session/data/config_data.h"
#include "game/session/data/game_data.h"
#include "game/session/input/up_axis.h"
#include "game/views/characters/clone_view_controller.h"
#include "game/views/characters/player_view_controller.h"

namespace {
constexpr float kHookWhenRiseBelow = 5.0f;  // a held jump shoots the rope once it slows
}  // namespace

SwingController::SwingController(GameData& gameData)
    : gameData(&gameData), groundLayerMask(engine::Layers::GetMask({"Ground"})) {}

// The result has unit length, so scaling it by a length gives exactly that distance. An angle of 0
// is straight up, 90 is straight forward, and 45 gives about (0, 0.71, 0.71).
engine::Vec3 SwingController::RopeDirection(float hookAngle) {
  const float a = hookAngle * engine::kDeg2Rad;
  return engine::Vec3(0.0f, std::cos(a), std::sin(a));
}

void SwingController::Execute() {
  SessionData* session = gameData->sessionData();
  if (!session || session->state() != SessionState::PLAY) return;
  PlayerViewController* player = session->player;
  if (!player) return;
  const ConfigData& config = *gameData->configData();

  engine::Transform& body = player->transform();
  const engine::Vec3 p = body.position();
  const engine::Vec3 dir = RopeDirection(config.hookAngle);
  // Taken before this frame's time is added, so a new rope starts at length 0 and is drawn one
  // step behind the timer.
  const float length = config.hookGrowthSpeed * timeSinceShouldHook;
  // From the centre line whatever the player's x: every rope anchors above x = 0.
  const engine::Vec3 tip = engine::Vec3(0.0f, p.y, p.z) + dir * length;

  switch (player->GetCharacterState()) {
    case CharacterState::Hooking: {
      // The full length is tested every frame, not just the part grown so far, so a rope already
      // growing starts over when a platform comes into its line.
      if (RopeMeetsPlatform(engine::Vec3(0.0f, p.y, p.z), dir * config.swingRopeHeight)) {
        // Not shot: a rope whose full length would run into a platform waits, hidden, until
        // its line is clear (the finger may stay down).
        timeSinceShouldHook = 0.0f;
        session->ropeOut = false;
        DrawClonesRopes(*player, nullptr);
        break;
      }
      timeSinceShouldHook += engine::Time::deltaTime();
      const float leanTime = config.swingRopeHeight / config.hookGrowthSpeed;
      // With a rope length of 10 and a growth speed of 20 the lean takes 0.5 s. At 0.25 s the
      // fraction is 0.5, but of the angle still left from the current up axis, so the body leans
      // faster than linearly.
      body.setUp(SlerpDirection(body.up(), dir, timeSinceShouldHook / leanTime));
      if (length > config.swingRopeHeight) {
        session->hookPoint = tip;
        body.setUp(dir);
        // The swing radius is the real distance to the body, sideways offset included: an anchor 4
        // away in the rope's plane and a player at x = 3 give 5.
        player->agent().hookR = glm::distance(tip, body.position());
        player->ChangeState(CharacterState::Swinging);
      }
      session->ropeTip = tip;
      session->ropeOut = true;
      DrawClonesRopes(*player, &tip);
      break;
    }
    case CharacterState::Jumping:
      // A jump rising at 8 waits and one at 4.9 hooks. The rope itself starts in the next Execute,
      // through the Hooking case.
      if (player->agent().velocity.y < kHookWhenRiseBelow && session->touchDown) {
        player->ChangeState(CharacterState::Hooking);
      }
      break;
    case CharacterState::Swinging:
      if (RopeMeetsPlatform(engine::Vec3(0.0f, p.y, p.z),
                            session->hookPoint - engine::Vec3(0.0f, p.y, p.z))) {
        // The swing carried the rope's line into a platform: it slips off, without a push.
        player->ChangeState(CharacterState::Flying);
        session->ropeOut = false;
        DrawClonesRopes(*player, nullptr);
        break;
      }
      session->ropeTip = session->hookPoint;
      session->ropeOut = true;
      DrawClonesRopes(*player, &session->hookPoint);
      break;
    default:
      // Clears the growth of the last rope, so the next one starts from zero length.
      timeSinceShouldHook = 0.0f;
      session->ropeOut = false;
      DrawClonesRopes(*player, nullptr);
      break;
  }
}

bool SwingController::RopeMeetsPlatform(engine::Vec3 from, engine::Vec3 span) const {
  const float length = glm::length(span);
  // Keeps the division below from a zero length; written as a negation so that a NaN length is
  // turned away too.
  if (!(length > 1e-4f)) return false;
  engine::RaycastHit hit;
  return engine::Physics::Raycast(from, span / length, length, groundLayerMask, hit);
}

void SwingController::DrawClonesRopes(const CharacterViewController& player,
                                      const engine::Vec3* tip) {
  for (CloneViewController* clone : player.clones) {
    if (!clone || !clone->lineRenderer) continue;
    engine::LineRenderer& line = *clone->lineRenderer;
    const engine::Vec3 hand =
        clone->rightHand ? clone->rightHand->position() : clone->transform().position();
    // Without a tip both points lie in the hand, which hides the rope without switching the
    // renderer off.
    const engine::Vec3 end = tip ? *tip : hand;
    if (line.positionCount() < 2) line.setPositionCount(2);
    if (line.useWorldSpace) {
      line.SetPosition(0, hand);
      line.SetPosition(1, end);
    } else {
      // A renderer not in world space reads its points relative to its own transform, so world
      // points are converted first.
      const engine::Transform& space = line.transform();
      line.SetPosition(0, space.InverseTransformPoint(hand));
      line.SetPosition(1, space.InverseTransformPoint(end));
    }
  }
}
