/*
 * Advances a phase angle by pi per duration and sets the object at its starting point plus an
 * offset from that angle. Start must run first, since it stores that point.
 */
#include "game/debug/behaviours/oscillator_script.h"

#include <cmath>

#include "engine/core/time.h"
#include "engine/core/transform.h"

void OscillatorScript::Start() {
  transformedDir = transform().TransformDirection(direction);
  defaultPos = transform().position();
}

void OscillatorScript::Update() {
  if (!shouldMove) return;
  const float dt = engine::Time::deltaTime();
  _timeSinceStart += dt;
  if (_timeSinceStart < startOffset) return;
  // Taken again each frame, so the axis of motion turns with the object.
  transformedDir = transform().TransformDirection(direction);
  radianStep = engine::kPi / duration;
  const float s = std::sin(theta);
  float displacement = 0.0f;
  switch (oscillationType) {
    case OscillationType::Sin:
      displacement = std::abs(s) * maxDisplacement;
      // Past pi the angle stands still, which holds the object close to its start until the rest
      // is over.
      if (theta > engine::kPi) {
        _timeSinceRestStart += dt;
        if (_timeSinceRestStart > restDuration) {
          theta = 0.0f;
          _timeSinceRestStart = 0.0f;
        }
      } else {
        // With duration 2 and downK 2, the rise takes 1 second and the fall half a second.
        theta += radianStep * dt * (theta > engine::kPi / 2.0f ? downK : 1.0f);
      }
      break;
    case OscillationType::PendulumCenter:
      displacement = s * maxDisplacement;
      theta += radianStep * dt;
      break;
    case OscillationType::PendulumEdge:
      displacement = maxDisplacement * std::cos(theta);
      theta += radianStep * dt;
      break;
  }
  _currentDisplacement = displacement;
  transform().setPosition(defaultPos + transformedDir * displacement);
}
