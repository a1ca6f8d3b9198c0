/*
 * Advances the player one frame at a time during PLAY. Execute picks a step by character state;
 * the step sets the agent's velocity, may correct its height and may request another state. The
 * shared tail then integrates the position, clips it against platforms and writes it to the
 * transform. Running finds an opponent and stores it in the session's battleEnemy, which the
 * battle step reads on later frames until one crowd is empty. PopulateAvgPosAndVel stands apart
 * from this path.
 */
#include "game/session/movement/swing_movement_controller.h"

#include <algorithm>

#include "engine/core/layers.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "game/session/data/config_data.h"
#include "game/session/data/game_data.h"
#include "game/session/input/up_axis.h"
#include "game/session/level/level_kill_height.h"
#include "game/session/movement/swing_kinematics.h"
#include "game/views/characters/clone_view_controller.h"
#include "game/views/characters/player_view_controller.h"
#include "game/views/level_view_controller.h"

namespace kin = swing_kinematics;

namespace {
constexpr float kBattleApproachSpeed = 15.0f;
constexpr float kBattleRepulsionWeight = 0.1f;
}  // namespace

SwingMovementController::SwingMovementController(GameData& gameData)
    : gameData(&gameData),
      groundLayerMask(engine::Layers::GetMask({"Ground"})),
      playerLayerMask(engine::Layers::GetMask({"Player"})) {}

void SwingMovementController::Execute() {
  SessionData* session = gameData->sessionData();
  if (!session || session->state() != SessionState::PLAY) return;
  PlayerViewController* player = session->player;
  if (!player) return;

  engine::Transform& body = player->transform();
  // Fallen off the course for good: it stays where it is rather than fall forever.
  if (session->level &&
      body.position().y < LevelKillHeight::WorldKillHeightOf(session->level->gameObject())) {
    player->agent().velocity = engine::Vec3(0.0f);
    player->agent().acceleration = engine::Vec3(0.0f);
    // Cleared so that readers do not take the last real movement for a new one.
    session->playerSwingDisplacementLastFrame = engine::Vec3(0.0f);
    return;
  }
  // The agent is held by reference but the position is a copy: f.position stays at the start of
  // the frame while the agent moves, and the tail needs both.
  Frame f{*session,        *gameData->configData(), *player,
          player->agent(), body.position(),         engine::Time::deltaTime()};
  f.agent.acceleration = engine::Vec3(0.0f);

  engine::Vec3 up;
  switch (player->GetCharacterState()) {
    case CharacterState::Swinging:
      up = StepSwinging(f);
      break;
    case CharacterState::Running:
      up = StepRunning(f);
      break;
    case CharacterState::Battle:
      up = StepBattle(f);
      break;
    case CharacterState::Idle:
    case CharacterState::Finished:
      f.agent.velocity = engine::Vec3(0.0f);
      up = engine::axis::kUp;
      break;
    // States without a step of their own, Flying and Dead among them, fall under gravity.
    default:
      up = StepAirborne(f);
      break;
  }

  f.agent.position += f.agent.velocity * f.dt;
  // Has to sit between the integration and setPosition: it needs both ends of the motion, and the
  // transform must receive the clipped one.
  StopAtPlatforms(f.agent, f.position);
  body.setPosition(f.agent.position);
  // The blend is a fixed share per frame and is not scaled by dt.
  body.setUp(SlerpDirection(body.up(), up, kin::kUpBlend));
  // Measured after clipping, so it holds the distance really covered, not the one the velocity
  // asked for.
  session->playerSwingDisplacementLastFrame = body.position() - f.position;
  player->EnableWindFX(f.agent.velocity.z > kin::kWindFXSpeed);
}

engine::Vec3 SwingMovementController::StepSwinging(Frame& f) {
  const kin::SwingStep step =
      kin::Swing(f.agent.velocity, f.position, f.session.hookPoint, f.config, f.dt);
  f.agent.velocity = step.velocity;
  f.agent.acceleration = step.acceleration;
  // The returned velocity already includes the push and still moves the player this frame; the
  // airborne step takes over on the next.
  if (step.released) f.player.ChangeState(CharacterState::Flying);
  return step.up;
}

engine::Vec3 SwingMovementController::StepRunning(Frame& f) {
  // Only speeds up: a player who lands faster than minRunningSpeed is not braked. The last step
  // may overshoot; with a minimum of 10, an acceleration of 5 and a dt of 0.1, 9.8 becomes 10.3.
  if (f.agent.velocity.z < f.config.minRunningSpeed) {
    f.agent.acceleration = engine::Vec3(0.0f, 0.0f, f.config.defaultAccel);
    f.agent.velocity.z += f.config.defaultAccel * f.dt;
  }

  engine::Vec3 ground;
  if (!GroundRay(f.agent, ground)) {
    f.player.ChangeState(CharacterState::Flying);
  } else {
    // Ground at 1.0 under feet at 0.4 gives -0.6 and lifts the agent to 1.0. From 0 up to the
    // margin nothing changes, so a player settled at LandingHeight keeps running.
    const float above = f.player.transform().position().y - ground.y;
    if (above < 0.0f) f.agent.position.y = ground.y;  // stepped up onto higher ground
    if (above > f.config.groundTouchMargin) f.player.ChangeState(CharacterState::Flying);
  }

  // Tested even if the ground check has just asked for Flying; the request for Battle then comes
  // last.
  if (CharacterViewController* enemy = FindBattleEnemy(f)) {
    f.session.battleEnemy = enemy;
    f.player.ChangeState(CharacterState::Battle);
    enemy->ChangeState(CharacterState::Battle);
  }
  return engine::axis::kUp;
}

CharacterViewController* SwingMovementController::FindBattleEnemy(const Frame& f) const {
  CharacterViewController* best = nullptr;
  float bestDistance = 0.0f;
  for (CharacterViewController* character : f.session.characters) {
    // The list also holds the player, who would otherwise be the nearest match at distance 0.
    if (!character || character->gameElementType == GameElementType::PLAYER) continue;
    const float distance = glm::distance(character->agent().position, f.agent.position);
    if (!best || distance < bestDistance) {
      best = character;
      bestDistance = distance;
    }
  }
  return best && bestDistance <= f.config.battleDistance ? best : nullptr;
}

engine::Vec3 SwingMovementController::StepBattle(Frame& f) {
  engine::Vec3 ground;
  if (GroundRay(f.agent, ground)) f.agent.position.y = ground.y;

  CharacterViewController* enemy = f.session.battleEnemy;
  if (!enemy) return engine::axis::kUp;  // nobody to fight: stand

  Agent& agent = f.agent;
  const engine::Vec3 toEnemyCrowd = enemy->avgPosition - agent.position;
  const engine::Vec3 n = engine::SafeNormalize(toEnemyCrowd);
  const float gap = glm::length(toEnemyCrowd);

  engine::Vec2 repulsion(0.0f);
  // The crowds overlap: radii of 2 and 3 with a gap of 4, for example.
  if (gap < f.player.herdRadius + enemy->herdRadius) {
    repulsion = engine::Vec2(-kBattleApproachSpeed * n.x - agent.velocity.x,
                             -kBattleApproachSpeed * n.z - agent.velocity.z);
  }
  // Steers toward a target velocity. Apart, steer is 15n - v and fades out at speed 15.
  // Overlapping, it becomes 13.5n - 1.1v, which balances at about 12.3. The y member of
  // `repulsion` carries the z axis.
  const engine::Vec3 steer(
      kBattleRepulsionWeight * repulsion.x + kBattleApproachSpeed * n.x - agent.velocity.x, 0.0f,
      kBattleRepulsionWeight * repulsion.y + kBattleApproachSpeed * n.z - agent.velocity.z);
  agent.velocity += steer * f.dt;

  // The enemy gives way by as much as the player presses; nothing else moves enemies.
  Agent& enemyAgent = enemy->agent();
  enemyAgent.velocity.x -= steer.x * f.dt;
  enemyAgent.velocity.z -= steer.z * f.dt;
  enemyAgent.position += enemyAgent.velocity * f.dt;
  // Execute's tail handles only the player, so the enemy's transform is written here, and
  // StopAtPlatforms does not apply to it.
  enemy->transform().setPosition(enemyAgent.position);

  // Tested first, so the player wins when both crowds run out in the same frame.
  if (enemy->clones.empty()) {
    f.player.ChangeState(CharacterState::Running);
    auto& characters = f.session.characters;
    // Without this, FindBattleEnemy could pick the beaten enemy again on the next running frame.
    // Only the pointer is removed; the object is not destroyed here.
    characters.erase(std::remove(characters.begin(), characters.end(), enemy), characters.end());
    f.session.battleEnemy = nullptr;
  } else if (f.player.clones.empty()) {
    f.player.ChangeState(CharacterState::Finished);
    // Set before the state changes, so that code reacting to END_ANIMATION finds the result in
    // place.
    f.session.isLevelCompleted = false;
    f.session.setState(SessionState::END_ANIMATION);
  }
  return engine::axis::kUp;
}

engine::Vec3 SwingMovementController::StepAirborne(Frame& f) {
  Agent& agent = f.agent;
  // Drag applies to Flying alone; a dead player falls without it.
  const bool flying = f.player.GetCharacterState() == CharacterState::Flying;
  const kin::AirStep step =
      kin::Airborne(agent.velocity, flying, f.session.hasCrossedFinishLine, f.config, f.dt);
  agent.acceleration = step.acceleration;
  agent.velocity = step.velocity;

  // Landing is considered only when not rising; otherwise a player launched from within the margin
  // would land again at once.
  if (agent.velocity.y <= 0.0f) {
    agent.acceleration = engine::Vec3(0.0f);
    engine::Vec3 ground;
    if (GroundRay(agent, ground) &&
        kin::TouchesGround(f.player.transform().position().y, ground.y, f.config)) {
      agent.position.y = kin::LandingHeight(ground.y, f.config);
      if (f.player.GetCharacterState() == CharacterState::Dead) {
        agent.velocity = engine::Vec3(0.0f);  // the body stays where it fell
      } else {
        f.player.ChangeState(CharacterState::Running);
      }
    }
  }
  return engine::axis::kUp;
}

bool SwingMovementController::GroundRay(const Agent& agent, engine::Vec3& hitPoint) const {
  engine::RaycastHit hit;
  // Starting above the feet lets the ray find ground up to 2 units higher than the agent, which is
  // how running climbs steps. It leaves a reach of 98 below the feet.
  if (!engine::Physics::Raycast(agent.position + engine::Vec3(0.0f, kin::kGroundRayLift, 0.0f),
                                -engine::axis::kUp, kin::kGroundRayLength, groundLayerMask, hit)) {
    return false;
  }
  hitPoint = hit.point;
  return true;
}

void SwingMovementController::StopAtPlatforms(Agent& agent, engine::Vec3 from) const {
  const engine::Vec3 motion = agent.position - from;
  const float length = glm::length(motion);
  // Avoids dividing by a zero length; the negated form rejects NaN as well.
  if (!(length > 1e-6f)) return;
  const engine::Vec3 dir = motion / length;
  engine::RaycastHit hit;
  // The ray is longer than the motion by the body radius, so a face is noticed before the center
  // reaches it. Moving 0.5 toward a wall 0.7 away casts 0.95, hits, and stops after 0.25.
  if (!engine::Physics::Raycast(from, dir, length + kin::kBodyRadius, groundLayerMask, hit)) return;
  const engine::Vec3 n = hit.normal;
  // A normal within 60 degrees of straight up counts as a top.
  if (n.y >= 0.5f) return;  // a top: landing is the ground ray's business
  // Undersides skip this exception and always stop the player. For a side with the feet at y 1, a
  // top at 2.8 is let through and one at 3.5 blocks.
  if (n.y > -0.5f && hit.collider &&
      hit.collider->bounds().max().y - from.y <= kin::kGroundRayLift) {
    return;
  }
  // Already closer than the radius, the player stays at `from` and is not pushed back.
  agent.position = from + dir * std::max(0.0f, hit.distance - kin::kBodyRadius);
  const float into = glm::dot(agent.velocity, n);
  // The normal faces out, so a negative dot product means motion into the face. Velocity (0, 3,
  // 10) against normal (0, 0, -1) becomes (0, 3, 0): sliding along the face is kept.
  if (into < 0.0f) agent.velocity -= n * into;
}

void SwingMovementController::PopulateAvgPosAndVel() {
  SessionData* session = gameData->sessionData();
  if (!session || !session->player || session->player->clones.empty()) return;
  engine::Vec3 sum(0.0f);
  std::size_t count = 0;
  for (const CloneViewController* clone : session->player->clones) {
    // Null entries count in neither the sum nor the divisor; if all are null, the previous average
    // stays.
    if (!clone) continue;
    sum += clone->transform().position();
    ++count;
  }
  if (count > 0) session->clonesAvgPosition = sum / static_cast<float>(count);
}
