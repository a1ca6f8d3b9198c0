/*
 * Plays a repeating sweep from a single clock, whose value sets the position anew each frame.
 */
#include "game/debug/showcase/blade_sweep.h"

#include <algorithm>

#include "engine/core/time.h"
#include "engine/core/transform.h"

void BladeSweep::Start() {
  // Starting below zero gives the delay: the clamp in Update holds the object at `from` until the
  // clock reaches 0.
  elapsed_ = -delay;
  transform().setPosition(from);
}

void BladeSweep::Update() {
  elapsed_ += engine::Time::deltaTime();
  // The lower bound keeps the division below valid when `seconds` is zero or negative.
  const float span = std::max(seconds, 1e-3f);
  // With `seconds` at 1 the object moves from 0 to 1 and rests at `to` from 1 to 2; 2.03 then
  // becomes 0.03, keeping the overshoot.
  if (elapsed_ >= 2.0f * span) elapsed_ -= 2.0f * span;
  const float t = std::clamp(elapsed_ / span, 0.0f, 1.0f);
  transform().setPosition(from + (to - from) * t);
}
