/*
 * Chooses and reads a level's data file, and fills the level with pooled objects through
 * ObjectUtils. LevelController passes the result of Load to PlaceObstacles; PlaceElements searches
 * the spawned level instead, so that must exist first. Both placing methods skip an object that
 * could not be made and count the rest.
 */
#include "game/session/level/level_obstacles.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "game/leveleditor/level_data_file.h"
#include "game/services/core/service_locator.h"
#include "game/services/persistence/file_service.h"
#include "game/session/data/session_data.h"
#include "game/session/level/level_element_spot.h"
#include "game/session/level/object_utils.h"
#include "game/views/elements/endboard_view_controller.h"
#include "game/views/level_view_controller.h"

const char* LevelObstacles::TemplateKey(ObstacleType type) {
  switch (type) {
    case ObstacleType::Square3x3:
      return "Obstacle";
    case ObstacleType::Cube2x2x2:
      return "ObstacleCube";
    case ObstacleType::Sphere2:
      return "ObstacleSphere";
  }
  // Reached only by a value outside the enum, which then gets the square shape.
  return "Obstacle";
}

std::optional<LevelData> LevelObstacles::Load(std::int32_t level, std::int32_t templateNumber) {
  // If template 4 serves level 12, file 12 wins when it exists, else file 4 is read.
  const std::int32_t number = LevelDataFile::Exists(level) ? level : templateNumber;
  if (ServiceLocator::HasService<FileService>()) {
    return LevelDataFile::Load(ServiceLocator::GetService<FileService>(), number);
  }
  FileService files;  // tools and tests without the service core
  files.OnInit();
  return LevelDataFile::Load(files, number);
}

int LevelObstacles::PlaceObstacles(const LevelData& data) {
  int placed = 0;
  for (const ObstacleData& o : data.obstacles) {
    if (ObjectUtils::CreateObstacle(o.position, o.scale, o.angles, TemplateKey(o.obstacleType)))
      ++placed;
  }
  return placed;
}

int LevelObstacles::PlaceElements(const LevelViewController& level, SessionData* session) {
  int placed = 0;
  for (const LevelElementSpot* spot :
       level.gameObject().GetComponentsInChildren<LevelElementSpot>(false)) {
    engine::GameObject* go = ObjectUtils::CreateObject(spot->transform().position(), spot->key);
    if (!go) continue;
    ++placed;
    // Without a session the elements are still placed. If several spots hold an end board, the
    // last one found stays in the session.
    if (auto* board = go->GetComponent<EndboardViewController>(); board && session)
      session->endboard = board;
  }
  return placed;
}
