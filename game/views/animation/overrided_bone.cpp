/*
 * Eases a privately kept set of Euler angles toward targetEuler and writes it over the bone's
 * local rotation each late update.
 */
#include "game/views/animation/overrided_bone.h"

#include <algorithm>

#include "engine/core/time.h"
#include "engine/core/transform.h"

void OverridedBone::Start() {
  _localEuler = engine::Vec3(0.0f);
}

void OverridedBone::LateUpdate() {
  // At 0.1 s or longer the step is the whole difference, never more.
  const float t = std::min(1.0f, 10.0f * engine::Time::deltaTime());
  _localEuler += (targetEuler - _localEuler) * t;
  transform().setLocalEulerAngles(_localEuler);
  // Read back as 0..360 degrees, the range bone angles are reported in.
  const engine::Vec3 e = transform().localEulerAngles();
  _localEuler = engine::Vec3(engine::Repeat(e.x, 360.0f), engine::Repeat(e.y, 360.0f),
                             engine::Repeat(e.z, 360.0f));
}
