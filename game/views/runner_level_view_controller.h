#pragma once
#include "game/views/level_view_controller.h"

// A level with start and finish line markers (editor-set; nothing reads them).
class RunnerLevelViewController : public LevelViewController {
 public:
  engine::Transform* startLine = nullptr;
  engine::Transform* finishLine = nullptr;

  const char* typeName() const override { return "RunnerLevelViewController"; }
};
