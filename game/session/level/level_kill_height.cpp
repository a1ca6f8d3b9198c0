#include "game/session/level/level_kill_height.h"

#include "engine/core/transform.h"

float LevelKillHeight::WorldKillHeight() const {
  return transform().TransformPoint(engine::Vec3(0.0f, killHeight, 0.0f)).y;
}
