#pragma once
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/math/math.h"
#include "game/session/data/agent.h"
#include "game/steering/flocking.h"

namespace engine {
class GameObject;
}

// Moves its object by one steering behaviour, named by its class in `behaviour`, with a small
// integrator: acceleration = gain x (force + drive) - drag x velocity; velocity capped at
// maxSpeed; position follows. A cruising agent that feels no force accelerates along its
// heading toward `cruiseSpeed`. The object faces its motion. With
// `gravity` on it falls while no collider of `groundLayer` is under it. With `kickSpeed` above
// zero, an agent that has come to rest is sent off again after `kickWait` seconds, back the way it
// came.
class SteeringDemoAgent : public engine::Component {
 public:
  std::string behaviour;                 // editor-set: "Seek", "Arrive", ... "Obstacle"
  engine::GameObject* target = nullptr;  // editor-set: for Seek and Arrive
  std::string layer = "Default";         // editor-set: what the behaviour looks at
  float radius = 3.0f;                   // editor-set: radius or ray distance
  float gap = 1.0f;                      // editor-set: Seek
  float lookAhead = 0.5f;                // editor-set: Seek, Wander
  float restitution = 1.0f;              // editor-set: Obstacle
  float gain = 8.0f;                     // editor-set
  float drag = 0.0f;                     // editor-set
  float maxSpeed = 4.0f;                 // editor-set
  engine::Vec3 drive{0.0f};              // editor-set: a constant force added to the behaviour's
  engine::Vec3 startVelocity{0.0f};      // editor-set
  float cruiseSpeed = 0.0f;              // editor-set: a speed the agent keeps returning to
  bool gravity = false;                  // editor-set
  std::string groundLayer = "Ground";    // editor-set
  float kickSpeed = 0.0f;                // editor-set
  float kickWait = 1.0f;                 // editor-set

  const Agent& agent() const { return agent_; }
  // The force of the last step (behaviour only, before the drive).
  engine::Vec3 lastForce() const { return lastForce_; }

  void Start() override;
  void Update() override;

  const char* typeName() const override { return "SteeringDemoAgent"; }

 private:
  std::unique_ptr<Flocking> MakeBehaviour();
  const Agent* TargetAgent();
  bool Grounded() const;

  std::unique_ptr<Flocking> flocking_;
  Agent agent_;
  Agent still_;  // stands in for a target that carries no agent of its own
  engine::Vec3 lastForce_{0.0f};
  engine::Vec3 lastKick_{0.0f};
  float restTime_ = 0.0f;
};
