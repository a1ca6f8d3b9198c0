#pragma once
#include "engine/math/math.h"

// Turns `from` toward `to` by the fraction `t` (clamped to 0..1) of the angle between them,
// blending their lengths linearly, so a unit up axis stays unit along the way. Opposite
// directions turn about an axis perpendicular to `from`.
engine::Vec3 SlerpDirection(engine::Vec3 from, engine::Vec3 to, float t);
