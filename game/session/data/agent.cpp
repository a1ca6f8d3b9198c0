/*
 * Builds motion records; members a constructor does not set keep their zero defaults from the
 * header.
 */
#include "game/session/data/agent.h"

// dir is stored as given, not normalized, so callers must pass a unit vector.
Agent::Agent(engine::Vec3 pos, engine::Vec3 dir) : position(pos), direction(dir) {}

Agent::Agent(engine::Vec3 pos, engine::Vec3 vel, engine::Vec3 accel)
    : position(pos), velocity(vel), acceleration(accel), direction(engine::SafeNormalize(vel)) {}

Agent::Agent(engine::Vec3 pos, engine::Vec3 vel, engine::Vec3 accel, engine::Vec3 dir)
    : position(pos), velocity(vel), acceleration(accel), direction(dir) {}

void Agent::Stop() {
  velocity = engine::Vec3(0.0f);
  acceleration = engine::Vec3(0.0f);
}
