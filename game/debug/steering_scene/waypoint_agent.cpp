/*
 * Steps a position held in agent_ toward the current waypoint and copies it to the transform, so
 * the recorded velocity and direction come from the distance really covered in the frame.
 */
#include "game/debug/steering_scene/waypoint_agent.h"

#include "engine/core/time.h"
#include "engine/core/transform.h"

void WaypointAgent::Start() {
  agent_ = Agent(transform().position(), engine::Vec3(0.0f), engine::Vec3(0.0f));
  resting_ = startDelay;
}

void WaypointAgent::Update() {
  const float dt = engine::Time::deltaTime();
  // Cleared before the early returns, so a resting or finished walker reports no motion to its
  // followers.
  agent_.velocity = engine::Vec3(0.0f);
  if (waypoints.empty() || next_ >= waypoints.size() || dt <= 0.0f) return;
  if (resting_ > 0.0f) {
    resting_ -= dt;
    return;
  }
  const engine::Vec3 from = agent_.position;
  agent_.position = engine::MoveTowards(from, waypoints[next_], speed * dt);
  agent_.velocity = (agent_.position - from) / dt;
  agent_.direction = engine::SafeNormalize(agent_.velocity);
  transform().setPosition(agent_.position);
  if (agent_.position == waypoints[next_]) {
    resting_ = wait;
    ++next_;
    if (loop && next_ == waypoints.size()) next_ = 0;
  }
}
