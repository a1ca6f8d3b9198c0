/*
 * Writes the same angles every frame, undoing turns made in between.
 */
#include "game/debug/behaviours/fixed_rotation.h"

#include "engine/core/transform.h"

void FixedRotation::Update() {
  transform().setEulerAngles(rotationAtStart);
}
