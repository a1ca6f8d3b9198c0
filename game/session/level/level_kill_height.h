#pragma once
#include "engine/core/component.h"

// On a level's root: the height below which a character or clone has fallen off the course
// for good. Stored relative to the level root, so a level placed anywhere keeps its value.
class LevelKillHeight : public engine::Component {
 public:
  static constexpr float kDefaultDrop = 25.0f;  // below the start point

  float killHeight = -kDefaultDrop;  // editor-set, in the level root's space

  // The kill height as a world y.
  float WorldKillHeight() const;
  // That of the level rooted at `levelRoot`, or kDefaultDrop below the root without one.
  static float WorldKillHeightOf(const engine::GameObject& levelRoot);

  const char* typeName() const override { return "LevelKillHeight"; }
};
