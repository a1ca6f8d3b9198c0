/*
 * Takes a snapshot of the course from the session and the physics world: open rings, obstacles,
 * enemies, finish, kill height and the size of the player's crowd. Parts the session lacks are
 * skipped. The result holds copied positions and sizes, not pointers into the scene, so it does
 * not follow later movement and has to be taken again.
 */
#include "game/debug/autoplay/course_facts.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "game/session/data/session_data.h"
#include "game/session/level/level_kill_height.h"
#include "game/session/rings/multiplier_view_controller.h"
#include "game/views/characters/clone_view_controller.h"
#include "game/views/characters/player_view_controller.h"
#include "game/views/level_view_controller.h"

namespace {

// Smallest extent of the crowd in each direction, so a player without clones still takes up room.
// The two caps below keep a far-off clone from stretching the crowd without limit.
constexpr float kMinCrowdSpread = 1.0f;
constexpr float kMaxCrowdHalfWidth = 6.0f;
constexpr float kMaxCrowdLength = 15.0f;
constexpr float kCloneRadius = 0.5f;
constexpr float kDefaultKillDrop = 25.0f;  // below the start when the level names no height
// Obstacles are looked for in a box this large around the course.
const engine::Vec3 kCourseHalfExtents(200.0f, 500.0f, 5000.0f);

CourseFacts::Box BoxOf(const engine::Bounds& b) {
  return {b.center, b.extents};
}

}  // namespace

CourseFacts CourseFacts::Survey(const SessionData& session) {
  CourseFacts facts;
  for (const MultiplierViewController* ring : session.multipliers) {
    // Used and inactive rings are dropped, so an index into facts.rings is not an index into
    // session.multipliers.
    if (!ring || ring->hasMultiplied || !ring->gameObject().activeInHierarchy()) continue;
    Ring r;
    r.value = ring->multiplierValue;
    if (const engine::Collider* c = ring->gameObject().GetComponent<engine::Collider>()) {
      r.box = BoxOf(c->bounds());
    } else {
      // Without a collider the ring counts as a box of half size 1, two units across.
      r.box = {ring->transform().position(), engine::Vec3(1.0f)};
    }
    // The ring test boxes around the ring's own position, not its bounds' centre.
    r.box.center = ring->transform().position();
    facts.rings.push_back(r);
  }

  const std::uint32_t obstacleMask = engine::Layers::GetMask({"Obstacle"});
  // The box is centred on the world origin, so it covers z from -5000 to 5000 wherever the player
  // is. Trigger colliders are asked for too.
  for (engine::Collider* c :
       engine::Physics::OverlapBox(engine::Vec3(0.0f), kCourseHalfExtents, engine::Identity(),
                                   obstacleMask, engine::QueryTriggers::Collide)) {
    facts.obstacles.push_back(BoxOf(c->bounds()));
  }

  for (const CharacterViewController* c : session.characters) {
    if (!c || c == session.player || c->gameElementType == GameElementType::PLAYER) continue;
    const bool main = c == session.mainEnemy;
    // An enemy without clones is left out unless it is the main one, which is listed with a count
    // of 0.
    if (c->clones.empty() && !main) continue;
    facts.enemies.push_back({c->agent().position, static_cast<int>(c->clones.size()), main});
  }
  if (session.mainEnemy) {
    facts.hasMainEnemy = true;
    facts.mainEnemy = session.mainEnemy->agent().position;
  }

  if (session.finishLine) {
    // The finish check boxes around the collider's object with the collider's size.
    if (const auto* c = session.finishLine->GetComponentInChildren<engine::Collider>(true)) {
      // The near face of the finish: an object at z = 100 with a half depth of 2 gives 98.
      facts.finishZ = c->transform().position().z - c->bounds().extents.z;
    } else {
      facts.finishZ = session.finishLine->transform().position().z;
    }
  }

  // Stands unless the level has a LevelKillHeight: a start at height 3 gives -22.
  facts.killY = session.startPos.y - kDefaultKillDrop;
  if (session.level) {
    if (const auto* kill = session.level->gameObject().GetComponent<LevelKillHeight>()) {
      facts.killY = kill->WorldKillHeight();
    }
  }

  if (const PlayerViewController* player = session.player) {
    const engine::Vec3 at = player->transform().position();
    float spread = kMinCrowdSpread;
    float front = kMinCrowdSpread;
    float back = kMinCrowdSpread;
    for (const CloneViewController* clone : player->clones) {
      if (!clone) continue;
      const engine::Vec3 d = clone->transform().position() - at;
      // Extents reach to a clone's edge, not its centre: a clone 2 to the side gives 2.5. Front
      // and back use the sign of z, so a clone 3 ahead makes front 3.5 and leaves back as it was.
      spread = std::max(spread, std::abs(d.x) + kCloneRadius);
      front = std::max(front, d.z + kCloneRadius);
      back = std::max(back, -d.z + kCloneRadius);
      // Counts the clones only, not the player.
      ++facts.crowdCount;
    }
    facts.crowdHalfWidth = std::min(spread, kMaxCrowdHalfWidth);
    facts.crowdFront = std::min(front, kMaxCrowdLength);
    facts.crowdBack = std::min(back, kMaxCrowdLength);
  }
  return facts;
}
