/*
 * Makes the steering scene's two kinds of agent available to scene data: one that follows
 * waypoints and one driven by a named steering behaviour. The names given here are the keys that
 * scene data must use.
 */
#include "game/debug/steering_scene/register_steering_scene_components.h"

#include "engine/core/component_registry.h"
#include "game/debug/steering_scene/steering_demo_agent.h"
#include "game/debug/steering_scene/waypoint_agent.h"

void RegisterSteeringSceneComponents() {
  auto& registry = engine::ComponentRegistry::Get();
  registry.Register<WaypointAgent>("WaypointAgent")
      .Field("waypoints", &WaypointAgent::waypoints)
      .Field("speed", &WaypointAgent::speed)
      .Field("wait", &WaypointAgent::wait)
      .Field("startDelay", &WaypointAgent::startDelay)
      .Field("loop", &WaypointAgent::loop);
  // One component covers all the behaviours, so not every field matters to each. `target` and its
  // agent serve Seek and Arrive, `gap` serves Seek, `lookAhead` Seek and Wander, and `restitution`
  // Obstacle; `radius` goes to all but Seek. The fields from `gain` on shape the motion whatever
  // the behaviour.
  registry.Register<SteeringDemoAgent>("SteeringDemoAgent")
      .Field("behaviour", &SteeringDemoAgent::behaviour)
      .Ref("target", &SteeringDemoAgent::target)
      .Field("layer", &SteeringDemoAgent::layer)
      .Field("radius", &SteeringDemoAgent::radius)
      .Field("gap", &SteeringDemoAgent::gap)
      .Field("lookAhead", &SteeringDemoAgent::lookAhead)
      .Field("restitution", &SteeringDemoAgent::restitution)
      .Field("gain", &SteeringDemoAgent::gain)
      .Field("drag", &SteeringDemoAgent::drag)
      .Field("maxSpeed", &SteeringDemoAgent::maxSpeed)
      .Field("drive", &SteeringDemoAgent::drive)
      .Field("startVelocity", &SteeringDemoAgent::startVelocity)
      .Field("cruiseSpeed", &SteeringDemoAgent::cruiseSpeed)
      .Field("gravity", &SteeringDemoAgent::gravity)
      .Field("groundLayer", &SteeringDemoAgent::groundLayer)
      .Field("kickSpeed", &SteeringDemoAgent::kickSpeed)
      .Field("kickWait", &SteeringDemoAgent::kickWait);
}
