#pragma once
#include <string>

#include "engine/core/component.h"

// A place in a level template where the level factory puts a pooled element ("Prefabs/<key>")
// when the level is built: boxes, pickups, an end board.
class LevelElementSpot : public engine::Component {
 public:
  std::string key;  // editor-set

  const char* typeName() const override { return "LevelElementSpot"; }
};
