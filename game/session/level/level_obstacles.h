#pragma once
#include <cstdint>
#include <optional>

#include "game/leveleditor/level_data.h"

class LevelViewController;
class SessionData;

// What the level factory adds to a level template from data: the obstacles of the level's
// data file and the elements at the template's element spots.
class LevelObstacles {
 public:
  LevelObstacles() = delete;

  // The pool key of an obstacle shape's template ("Obstacle", "ObstacleCube", "ObstacleSphere").
  static const char* TemplateKey(ObstacleType type);
  // The level data of `level`: its own file when there is one, else the file of the template
  // that serves it. Nothing when neither exists or the file is refused (logged).
  static std::optional<LevelData> Load(std::int32_t level, std::int32_t templateNumber);
  // Every obstacle drawn from the pool at its position, angles and scale. Returns how many.
  static int PlaceObstacles(const LevelData& data);
  // An element at every active spot under the level; the end board becomes the session's.
  static int PlaceElements(const LevelViewController& level, SessionData* session);
};
