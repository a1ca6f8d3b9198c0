/*
 * Moves an object by a steering behaviour chosen by name. Start fills the agent's state and builds
 * the behaviour once. Each Update asks it for a force, turns that into acceleration, velocity and
 * position in that order, and copies the result to the transform. The agent's state is the master
 * copy: a position set on the transform from elsewhere is overwritten by the next step.
 */
#include "game/debug/steering_scene/steering_demo_agent.h"

#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/physics/physics.h"
#include "game/debug/steering_scene/waypoint_agent.h"
#include "game/steering/alignment.h"
#include "game/steering/arrive.h"
#include "game/steering/avoidance.h"
#include "game/steering/blocking.h"
#include "game/steering/cohesion.h"
#include "game/steering/edge_evasion.h"
#include "game/steering/obstacle.h"
#include "game/steering/seek.h"
#include "game/steering/separation.h"
#include "game/steering/wander.h"

namespace {
// Below this speed an agent counts as resting for the kicks, and its facing is left as it was.
constexpr float kRestSpeed = 0.05f;
constexpr float kGravity = 9.81f;
}  // namespace

void SteeringDemoAgent::Start() {
  agent_ = Agent(transform().position(), startVelocity, engine::Vec3(0.0f));
  // Gives the first kick a direction to reverse.
  lastKick_ = startVelocity;
  // Built only here, so later changes to `behaviour`, `target` or the values passed to it don't
  // reach the behaviour.
  flocking_ = MakeBehaviour();
  if (!flocking_)
    engine::Log::Error("SteeringDemoAgent on \"" + name() + "\": unknown behaviour \"" + behaviour +
                       "\"; the agent only drifts");
}

const Agent* SteeringDemoAgent::TargetAgent() {
  if (target) {
    if (const auto* w = target->GetComponent<WaypointAgent>()) return &w->agent();
    if (const auto* s = target->GetComponent<SteeringDemoAgent>()) return &s->agent();
    still_.position = target->transform().position();
  }
  return &still_;
}

// Names must match exactly, case included; an unknown one gives null, which Update treats as zero
// force.
std::unique_ptr<Flocking> SteeringDemoAgent::MakeBehaviour() {
  if (behaviour == "Seek") return std::make_unique<Seek>(TargetAgent(), gap, lookAhead);
  if (behaviour == "Arrive") return std::make_unique<Arrive>(TargetAgent(), radius);
  if (behaviour == "Wander") return std::make_unique<Wander>(radius, lookAhead);
  if (behaviour == "Cohesion") return std::make_unique<Cohesion>(radius, layer);
  if (behaviour == "Separation") return std::make_unique<Separation>(radius, layer);
  if (behaviour == "Alignment") return std::make_unique<Alignment>(radius, layer);
  if (behaviour == "Avoidance") return std::make_unique<Avoidance>(radius, layer);
  if (behaviour == "Blocking") return std::make_unique<Blocking>(radius, layer);
  if (behaviour == "EdgeEvasion") return std::make_unique<EdgeEvasion>(radius, layer);
  if (behaviour == "Obstacle") return std::make_unique<Obstacle>(radius, layer, restitution);
  return nullptr;
}

// With that half unit, a ray of 0.55 reaches 0.05 below the object's underside, so a small gap
// still counts as standing.
bool SteeringDemoAgent::Grounded() const {
  // The object's centre rides half a unit above the ground.
  return engine::Physics::Raycast(agent_.position, {0, -1, 0}, 0.55f,
                                  engine::Layers::GetMask({groundLayer}));
}

void SteeringDemoAgent::Update() {
  const float dt = engine::Time::deltaTime();
  // No time has passed, so there is nothing to integrate and the last state stays.
  if (dt <= 0.0f) return;
  // A target without an agent of its own may still move.
  if (target && !target->GetComponent<WaypointAgent>() &&
      !target->GetComponent<SteeringDemoAgent>())
    still_.position = target->transform().position();

  lastForce_ = flocking_ ? flocking_->GetForce(agent_) : engine::Vec3(0.0f);
  // Drag limits the speed: a gain of 2, a total force of 3 and a drag of 1 settle at 6, if
  // maxSpeed allows it. The cruise term closes the gap to cruiseSpeed: moving at 1 with 3 wanted,
  // it adds 2 along the motion.
  engine::Vec3 accel = gain * (lastForce_ + drive) - drag * agent_.velocity;
  // Cruising only in free motion, so it never pushes against the behaviour.
  if (cruiseSpeed > 0.0f && lastForce_ == engine::Vec3(0.0f))
    accel += cruiseSpeed * engine::SafeNormalize(agent_.velocity) - agent_.velocity;
  if (gravity && !Grounded()) accel.y -= kGravity;
  agent_.acceleration = accel;
  // The limit covers the whole vector, so falling speed is capped too.
  agent_.velocity = engine::ClampMagnitude(agent_.velocity + accel * dt, maxSpeed);
  // Stops the fall on the ground while leaving upward motion alone.
  if (gravity && Grounded() && agent_.velocity.y < 0.0f) agent_.velocity.y = 0.0f;

  if (kickSpeed > 0.0f) {
    // Only unbroken rest counts; one faster frame starts the wait again.
    restTime_ = engine::Magnitude(agent_.velocity) < kRestSpeed ? restTime_ + dt : 0.0f;
    if (restTime_ >= kickWait) {
      // Each kick reverses the last: after (2,0,0), a kickSpeed of 5 gives (-5,0,0), then (5,0,0).
      // It is set after the speed limit, so the kick itself may exceed maxSpeed for this frame.
      lastKick_ = -engine::SafeNormalize(lastKick_) * kickSpeed;
      agent_.velocity = lastKick_;
      restTime_ = 0.0f;
    }
  }

  // Uses the velocity just updated, so forces and kicks show in the same frame.
  agent_.position += agent_.velocity * dt;
  agent_.direction = engine::SafeNormalize(agent_.velocity);
  transform().setPosition(agent_.position);
  // Height is left out so the object turns without tilting, even while it falls.
  const engine::Vec3 flat{agent_.velocity.x, 0.0f, agent_.velocity.z};
  if (engine::Magnitude(flat) > kRestSpeed) transform().setRotation(engine::LookRotation(flat));
}
