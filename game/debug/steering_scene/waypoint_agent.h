#pragma once
#include <vector>

#include "engine/core/component.h"
#include "engine/math/math.h"
#include "game/session/data/agent.h"

// Walks its object through the waypoints (world points) at `speed`, resting `wait` seconds at
// each, and keeps an Agent record of the motion for steering behaviours that follow it.
class WaypointAgent : public engine::Component {
 public:
  std::vector<engine::Vec3> waypoints;  // editor-set
  float speed = 2.0f;                   // editor-set
  float wait = 1.0f;                    // editor-set
  float startDelay = 0.0f;              // editor-set: rest before the first leg
  bool loop = true;                     // editor-set: after the last point, back to the first

  const Agent& agent() const { return agent_; }

  void Start() override;
  void Update() override;

  const char* typeName() const override { return "WaypointAgent"; }

 private:
  Agent agent_;
  std::size_t next_ = 0;
  float resting_ = 0.0f;
};
