#include "game/session/input/swing_controller.h"

#include <cmath>

#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/render/line_renderer.h"
#include "game/session/data/config_data.h"
#include "game/session/data/game_data.h"
#include "game/session/input/up_axis.h"
#include "game/views/characters/clone_view_controller.h"
#include "game/views/characters/player_view_controller.h"

namespace {
constexpr float kHookWhenRiseBelow = 5.0f;  // a held jump shoots the rope once it slows
}  // namespace

SwingController::SwingController(GameData& gameData) : gameData(&gameData) {}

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
  const float length = config.hookGrowthSpeed * timeSinceShouldHook;
  // From the centre line whatever the player's x: every rope anchors above x = 0.
  const engine::Vec3 tip = engine::Vec3(0.0f, p.y, p.z) + dir * length;

  switch (player->GetCharacterState()) {
    case CharacterState::Hooking: {
      timeSinceShouldHook += engine::Time::deltaTime();
      const float leanTime = config.swingRopeHeight / config.hookGrowthSpeed;
      body.setUp(SlerpDirection(body.up(), dir, timeSinceShouldHook / leanTime));
      if (length > config.swingRopeHeight) {
        session->hookPoint = tip;
        body.setUp(dir);
        player->agent().hookR = glm::distance(tip, body.position());
        player->ChangeState(CharacterState::Swinging);
      }
      DrawClonesRopes(*player, &tip);
      break;
    }
    case CharacterState::Jumping:
      if (player->agent().velocity.y < kHookWhenRiseBelow && session->touchDown) {
        player->ChangeState(CharacterState::Hooking);
      }
      break;
    case CharacterState::Swinging:
      DrawClonesRopes(*player, &session->hookPoint);
      break;
    default:
      timeSinceShouldHook = 0.0f;
      DrawClonesRopes(*player, nullptr);
      break;
  }
}

void SwingController::DrawClonesRopes(const CharacterViewController& player,
                                      const engine::Vec3* tip) {
  for (CloneViewController* clone : player.clones) {
    if (!clone || !clone->lineRenderer) continue;
    engine::LineRenderer& line = *clone->lineRenderer;
    const engine::Vec3 hand =
        clone->rightHand ? clone->rightHand->position() : clone->transform().position();
    const engine::Vec3 end = tip ? *tip : hand;
    if (line.positionCount() < 2) line.setPositionCount(2);
    if (line.useWorldSpace) {
      line.SetPosition(0, hand);
      line.SetPosition(1, end);
    } else {
      const engine::Transform& space = line.transform();
      line.SetPosition(0, space.InverseTransformPoint(hand));
      line.SetPosition(1, space.InverseTransformPoint(end));
    }
  }
}
