/*
 * Builds the whole level inside the constructor, then reports progress each frame. The order of
 * the steps matters: CreateLevel fills session->level, from which the spawn points, end point and
 * element spots are read, and gameData must be set before the spawn methods use it. If the level
 * is unusable the constructor stops early, and Execute then does nothing as long as the session
 * has no player.
 */
#include "game/session/level/level_controller.h"

#include <cmath>
#include <string>

#include "engine/core/layers.h"
#include "engine/core/transform.h"
#include "engine/physics/physics.h"
#include "game/services/core/dbg.h"
#include "game/services/core/log_color.h"
#include "game/session/data/game_data.h"
#include "game/session/level/level_obstacles.h"
#include "game/session/level/object_utils.h"
#include "game/views/characters/character_view_controller.h"
#include "game/views/characters/player_view_controller.h"
#include "game/views/level_view_controller.h"

namespace {

constexpr float kSpawnProbeRise = 5.0f;
constexpr float kSpawnProbeLength = 100.0f;
const engine::Vec3 kEnemyFacing(0.0f, 180.0f, 0.0f);  // back along the course

}  // namespace

LevelController::LevelController(GameData& data) {
  Dbg::Log(this, "Initialize Level Controller", LogColor::DEEP_SKY_BLUE);
  groundLayerMask = engine::Layers::GetMask({"Ground"});
  const ConfigData& config = *data.configData();
  maxLevelCount = config.maxLevelCount;
  tutorialLevelCount = config.tutorialLevelCount;

  const std::int32_t level = data.playerData()->level();
  const std::int32_t number = TemplateNumber(level, maxLevelCount, tutorialLevelCount);
  ObjectUtils::CreateLevel(number);
  // Both numbers are passed because a level served by a repeated template may still have a data
  // file of its own.
  levelData_ = LevelObstacles::Load(level, number);
  std::string line = "Initialize Level Controller => Crated Level: " + std::to_string(level);
  if (level > maxLevelCount) line += " temp: " + std::to_string(number);
  Dbg::Log(this, line, LogColor::DEEP_SKY_BLUE);

  gameData = &data;
  data.playerData()->setLevelProgress(0.0f);

  SessionData* session = data.sessionData();
  LevelViewController* view = session ? session->level : nullptr;
  if (!view || !view->spawnPoints || view->spawnPoints->childCount() == 0 || !view->endPoint) {
    // Without a usable level nothing can be placed; the session runs on empty.
    Dbg::LogError(this, "\"Levels/Level" + std::to_string(number) +
                            "\" is missing or lacks spawn points or an end point");
    return;
  }
  if (levelData_) {
    // Points into this controller's own member, so the session may use it only while the
    // controller lives.
    session->levelData = &*levelData_;
    LevelObstacles::PlaceObstacles(*levelData_);
  }
  LevelObstacles::PlaceElements(*view, session);
  session->startPos = view->spawnPoints->GetChild(0)->position();
  // The absolute value keeps the length positive whichever way the end point lies. Start z 5 and
  // end z 205 give 200, so a player at z 55 is at 0.25.
  session->levelLength = std::fabs(view->endPoint->position().z - session->startPos.z);
  SpawnCharacters();
  SpawnFinishLine();
}

std::int32_t LevelController::TemplateNumber(std::int32_t level, std::int32_t maxLevelCount,
                                             std::int32_t tutorialLevelCount) {
  // A damaged record may hold level 0 or less: it plays the first level.
  if (level < 1) level = 1;
  if (level <= maxLevelCount) return level;
  const std::int32_t cycle = maxLevelCount - tutorialLevelCount;
  // Without any template after the tutorials there is nothing to cycle through; stay on the
  // last template rather than divide by zero.
  if (cycle <= 0) return maxLevelCount > 0 ? maxLevelCount : 1;
  // With 10 templates of which 2 are tutorials the cycle is 8: level 11 plays template 3, level 18
  // plays 10, and level 19 is back at 3.
  return tutorialLevelCount + 1 + (level - tutorialLevelCount - 1) % cycle;
}

void LevelController::Execute() {
  if (!gameData) return;
  SessionData* session = gameData->sessionData();
  if (!session || !session->isPlayable || !session->player) return;
  const float travelled = session->player->transform().position().z - session->startPos.z;
  // A level whose end point lies on its start line has no length to measure progress by.
  const float progress = session->levelLength > 0.0f ? travelled / session->levelLength : 0.0f;
  // Passed on unclamped: a player behind the start gives a negative value, one beyond the end
  // point more than 1.
  gameData->playerData()->setLevelProgress(progress);
}

// Relies on the constructor's check that the level and its spawn points exist; neither is tested
// again here.
void LevelController::SpawnCharacters() {
  SessionData* session = gameData->sessionData();
  engine::Transform* spawnPoints = session->level->spawnPoints;
  const engine::Vec3 scale = gameData->configData()->playerScale;
  for (int i = 0; i < spawnPoints->childCount(); ++i) {
    const engine::Transform* point = spawnPoints->GetChild(i);
    engine::Vec3 p = point->position();
    engine::RaycastHit hit;
    // The ray starts 5 above the point and reaches 95 below it, so a point sunk slightly into the
    // ground still finds the surface. Without a hit the point's own height stays.
    if (engine::Physics::Raycast(p + engine::Vec3(0.0f, kSpawnProbeRise, 0.0f),
                                 engine::Vec3(0.0f, -1.0f, 0.0f), kSpawnProbeLength,
                                 groundLayerMask, hit)) {
      p.y = hit.point.y;
    }
    // The player takes the spawn point's angles, while enemies get the fixed kEnemyFacing whatever
    // their point's rotation.
    if (i == 0) {
      ObjectUtils::CreatePlayer(p, scale, point->eulerAngles());
      continue;
    }
    engine::GameObject* enemy = ObjectUtils::CreateEnemy(p, scale, kEnemyFacing);
    // With a single spawn point the loop ends at the player, and mainEnemy is left as it was.
    if (enemy && i == spawnPoints->childCount() - 1) {
      session->mainEnemy = enemy->GetComponent<CharacterViewController>();
    }
  }
}

// Uses only the end point's position; its rotation and scale do not reach the finish line.
void LevelController::SpawnFinishLine() {
  SessionData* session = gameData->sessionData();
  ObjectUtils::CreateFinishLine(session->level->endPoint->position(), engine::Vec3(1.0f),
                                engine::Vec3(0.0f));
}
