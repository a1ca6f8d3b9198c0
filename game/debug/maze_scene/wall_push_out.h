#pragma once
#include <string>

#include "engine/core/component.h"

// Keeps its object a `radius` away from every collider on `layer`: after the frame's moves it
// is pushed back out along the nearest point of each collider it overlaps, so whatever moves
// it walks along walls instead of through them.
class WallPushOut : public engine::Component {
 public:
  float radius = 0.35f;        // editor-set
  std::string layer = "Wall";  // editor-set

  void LateUpdate() override;

  const char* typeName() const override { return "WallPushOut"; }
};
