#pragma once
#include <cstdint>

#include "engine/core/component.h"

namespace engine {
class CoursePath;
class Transform;
}  // namespace engine

// Writes the level data file of `levelNo` from a level's element containers: child 0 of
// `levelElements` holds the puddles, child 1 the obstacles. Saving writes each obstacle's
// path distance and transform back into its view's own record.
class LevelDataSaver : public engine::Component {
 public:
  engine::CoursePath* coursePath = nullptr;    // editor-set
  engine::Transform* levelElements = nullptr;  // editor-set
  engine::Transform* puddles = nullptr;
  engine::Transform* obstalces = nullptr;
  std::int32_t levelNo = 1;

  // False, with one logged error, when the containers or a child's view are missing or the
  // file cannot be written; nothing is written then.
  bool SaveLevelData();

  const char* typeName() const override { return "LevelDataSaver"; }
};
