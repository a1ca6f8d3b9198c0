#pragma once
#include "engine/math/math.h"

// Kinematic record of a character as the session integrates it.
struct Agent {
  float hookR = 0.0f;  // rope radius when the character started swinging
  engine::Vec3 position{0.0f};
  engine::Vec3 velocity{0.0f};      // units per second
  engine::Vec3 acceleration{0.0f};  // the last one applied, units per second squared
  engine::Vec3 direction{0.0f};     // unit heading

  Agent() = default;
  Agent(engine::Vec3 pos, engine::Vec3 dir);
  // The heading is the velocity's direction; zero for a zero velocity.
  Agent(engine::Vec3 pos, engine::Vec3 vel, engine::Vec3 accel);
  Agent(engine::Vec3 pos, engine::Vec3 vel, engine::Vec3 accel, engine::Vec3 dir);

  // Stops the motion; position and heading stay.
  void Stop();
};
