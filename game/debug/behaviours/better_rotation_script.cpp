/*
 * Scales the turn by frame time, so its rate does not depend on frame rate.
 */
#include "game/debug/behaviours/better_rotation_script.h"

#include "engine/core/time.h"
#include "engine/core/transform.h"

void BetterRotationScript::Update() {
  transform().Rotate(rotateVector * engine::Time::deltaTime(), rotateSpace == spaceEnum::World);
}
