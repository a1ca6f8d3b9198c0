#include "game/session/crowd/clone_controller.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/layers.h"
#include "engine/core/prefetch.h"
#include "engine/core/time.h"
#include "engine/jobs/parallel.h"
#include "engine/physics/collider.h"
#include "game/services/core/service_locator.h"
#include "game/services/util/haptic_service.h"
#include "game/session/data/game_data.h"
#include "game/session/level/level_kill_height.h"
#include "game/session/level/object_utils.h"
#include "game/views/characters/character_view_controller.h"
#include "game/views/characters/clone_view_controller.h"
#include "game/views/characters/player_view_controller.h"
#include "game/views/level_view_controller.h"

namespace {
constexpr float kPredictionTime = 0.02f;
constexpr float kPredictionTimeSq = 0.0004f;
constexpr float kCastRadius = 2.25f;
constexpr float kBattleCastLength = 0.2f;
constexpr std::size_t kCastsPerJob = 32;
constexpr float kNoGroundY = -15.0f;
}  // namespace

CloneController::CloneController(GameData& data)
    : gameData(&data),
      playerLayerMask(engine::Layers::GetMask({"Player"})),
      groundLayerMask(engine::Layers::GetMask({"Ground"})),
      obstacleLayer(engine::Layers::GetMask({"Obstacle"})),
      enemyLayer(engine::Layers::GetMask({"Enemy"})) {}

void CloneController::Execute() {
  SessionData* session = gameData->sessionData();
  if (!session) return;
  const SessionState state = session->state();
  if (state == SessionState::END_ANIMATION || state == SessionState::END) return;
  if (!session->player) return;
  const CharacterState playerState = session->player->GetCharacterState();
  const float dt = engine::Time::deltaTime();
  // By index: a battle may drop an enemy from the list, but never during this pass.
  for (std::size_t c = 0; c < session->characters.size(); ++c) {
    if (CharacterViewController* character = session->characters[c])
      StepCrowd(*character, playerState, dt);
  }
}

void CloneController::StepCrowd(CharacterViewController& character, CharacterState playerState,
                                float dt) {
  SessionData& session = *gameData->sessionData();
  const bool isPlayer = character.gameElementType == GameElementType::PLAYER;
  const std::vector<CloneViewController*>& clones = character.clones;
  const std::size_t n = clones.size();
  if (n == 0) {
    // Nothing to steer; the front along the course is then z 0 (avgPosition stays).
    character.herdRadius = std::abs(0.0f - character.agent().position.z);
    return;
  }
  // 1-2. The snapshot and the leader data.
  GatherAndSnapshot(clones);
  const std::vector<engine::Transform*>& transforms = transforms_;
  const engine::Vec3 displacement =
      isPlayer ? session.playerSwingDisplacementLastFrame + session.playerInputDisplacementLastFrame
               : engine::Vec3(0.0f);

  // 3. The player's crowd looks ahead for obstacles and enemy clones; every crowd's front
  // along the course (6.) comes from the snapshot too.
  const bool battle = character.GetCharacterState() == CharacterState::Battle;
  const float castLength = battle ? kBattleCastLength : character.agent().velocity.z * dt;
  const float zMax = ReadSnapshot(isPlayer, castLength);
  if (isPlayer) engine::Physics::SphereCastBatch(casts_, hits_, kCastsPerJob);

  // 4. Where the leader will be a moment from now, and the ground under it.
  const engine::Transform& leader = character.transform();
  const Agent& agent = character.agent();
  engine::RaycastHit ground;
  const float groundY =
      engine::Physics::Raycast(leader.position() + engine::Vec3(0, 2, 0), engine::Vec3(0, -1, 0),
                               100.0f, groundLayerMask, ground)
          ? ground.point.y
          : kNoGroundY;
  FlockingJob job;
  job.deltaTime = dt;
  job.controllerForward = leader.forward();
  job.controllerPosition = leader.position() + agent.velocity * kPredictionTime +
                           agent.acceleration * 0.5f * kPredictionTimeSq;
  job.controllerRotation = leader.rotation();
  job.playerDisplacementLastFrame = displacement;
  job.groundY = groundY;
  if (groundY != kNoGroundY && ground.collider)
    job.groundUnderside = ground.collider->bounds().min().y;
  job.characterState = playerState;

  // 5-6. Steering in parallel, the new velocities copied back into the clones on the way;
  // then whether anyone fell below the level.
  pass_.Steer(job, velocities_, transforms, velocitySlots_.data());
  const float killY = session.level
                          ? LevelKillHeight::WorldKillHeightOf(session.level->gameObject())
                          : -std::numeric_limits<float>::infinity();
  const bool fell = pass_.lowestWorldY() < killY;

  // 7. Deaths, from the last cast down so the indices still to look at stay valid.
  if (isPlayer) ResolveDeaths(character);
  if (fell) KillFallenClones(character, killY);

  // 8. Crowd summary: the snapshot's sum over the survivors' count; the length along the
  // course whether or not any survived.
  if (!character.clones.empty()) {
    character.avgPosition = pass_.positionSum() / static_cast<float>(character.clones.size());
  }
  character.herdRadius = std::abs(zMax - agent.position.z);
}

namespace {
// Clones per share of the parallel copy loops; fixed, so the shares do not depend on threads.
constexpr std::size_t kShare = 1024;
constexpr std::size_t kAhead = 8;
std::size_t Shares(std::size_t n) {
  return (n + kShare - 1) / kShare;
}
}  // namespace

void CloneController::GatherAndSnapshot(const std::vector<CloneViewController*>& clones) {
  const std::size_t n = clones.size();
  transforms_.resize(n);
  velocities_.resize(n);
  velocitySlots_.resize(n);
  pass_.BeginSnapshot(n);
  struct Context {
    CloneViewController* const* clones;
    engine::Transform** transforms;
    engine::Vec3* velocities;
    engine::Vec3** slots;
    FlockPass* pass;
    std::size_t n;
  } context{
      clones.data(), transforms_.data(), velocities_.data(), velocitySlots_.data(), &pass_, n};
  engine::Jobs::ParallelForRange(Shares(n), 1, [c = &context](std::size_t begin, std::size_t end) {
    const std::size_t last = std::min(c->n, end * kShare);
    for (std::size_t i = begin * kShare; i < last; ++i) {
      // Clones and their transforms lie all over the heap: ask for them a few steps ahead.
      if (i + 2 * kAhead < last) {
        const CloneViewController* ahead = c->clones[i + 2 * kAhead];
        engine::Prefetch<64>(ahead);
        engine::Prefetch<sizeof(engine::Vec3)>(&ahead->velocity);
      }
      if (i + kAhead < last) engine::Prefetch(&c->clones[i + kAhead]->transform());
      CloneViewController* clone = c->clones[i];
      engine::Transform& t = clone->transform();
      c->transforms[i] = &t;
      c->velocities[i] = clone->velocity;
      c->slots[i] = &clone->velocity;
      c->pass->TakeCachedPose(i, t);
    }
  });
  pass_.FinishSnapshot(transforms_);
}

float CloneController::ReadSnapshot(bool casts, float castLength) {
  const std::size_t n = pass_.positions().size();
  if (casts) casts_.resize(n);
  frontParts_.resize(Shares(n));
  struct Context {
    const engine::Vec3* positions;
    const engine::Quat* rotations;
    engine::SphereCastCommand* casts;  // null: none
    float* fronts;
    std::size_t n;
    float length;
    std::uint32_t mask;
  } context{pass_.positions().data(),
            pass_.rotations().data(),
            casts ? casts_.data() : nullptr,
            frontParts_.data(),
            n,
            castLength,
            enemyLayer | obstacleLayer};
  engine::Jobs::ParallelForRange(Shares(n), 1, [c = &context](std::size_t begin, std::size_t end) {
    for (std::size_t share = begin; share < end; ++share) {
      float front = 0.0f;
      for (std::size_t i = share * kShare; i < std::min(c->n, (share + 1) * kShare); ++i) {
        front = std::max(front, c->positions[i].z);
        if (!c->casts) continue;
        engine::SphereCastCommand& cmd = c->casts[i];
        cmd.origin = c->positions[i];
        cmd.radius = kCastRadius;
        cmd.direction = c->rotations[i] * engine::axis::kForward;
        cmd.distance = c->length;
        cmd.layerMask = c->mask;
      }
      c->fronts[share] = front;
    }
  });
  // The largest z and 0, in any grouping: max ignores NaN and never trades 0 for -0.
  float zMax = 0.0f;
  for (float front : frontParts_) zMax = std::max(zMax, front);
  return zMax;
}

void CloneController::ResolveDeaths(CharacterViewController& player) {
  killedEnemies_.clear();
  const std::size_t n = std::min(hits_.size(), player.clones.size());
  for (std::size_t k = n; k-- > 0;) {
    const engine::RaycastHit& hit = hits_[k];
    if (!hit.collider) continue;
    CloneViewController* clone = player.clones[k];
    player.clones.erase(player.clones.begin() + static_cast<std::ptrdiff_t>(k));
    ObjectUtils::CreateObject(clone->transform().position(), "DeathFXBlue");
    clone->Reset();

    // An enemy clone dies with it, once however many casts reached it.
    CloneViewController* enemy =
        hit.collider->gameObject().GetComponentInParent<CloneViewController>(true);
    if (!enemy ||
        std::find(killedEnemies_.begin(), killedEnemies_.end(), enemy) != killedEnemies_.end())
      continue;
    killedEnemies_.push_back(enemy);
    if (CharacterViewController* owner = enemy->parentCharacter) std::erase(owner->clones, enemy);
    ObjectUtils::CreateObject(enemy->transform().position(), "DeathFXRed");
    ServiceLocator::GetService<HapticService>().DoHaptic(HapticKind::MediumImpact);
    enemy->Reset();
  }
}

// A clone that fell into a gap below the level's kill height dies as if it hit an
// obstacle, so a missed swing ends with the crowd gone and the level lost instead of an
// endless fall. Enemy clones pushed off the course go the same way.
void CloneController::KillFallenClones(CharacterViewController& character, float killY) {
  const char* effect =
      character.gameElementType == GameElementType::PLAYER ? "DeathFXBlue" : "DeathFXRed";
  for (std::size_t k = character.clones.size(); k-- > 0;) {
    CloneViewController* clone = character.clones[k];
    if (clone->transform().position().y >= killY) continue;
    character.clones.erase(character.clones.begin() + static_cast<std::ptrdiff_t>(k));
    ObjectUtils::CreateObject(clone->transform().position(), effect);
    clone->Reset();
  }
}
