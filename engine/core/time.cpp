/*
 * Keeps one clock for the whole process, which the frame loop advances and other code reads
 * through static getters. BeginFrame adds the frame's real and scaled time. BeginFixedStep and
 * EndFixedStep bracket a fixed step, during which deltaTime and time answer with the fixed values
 * instead.
 */
#include "engine/core/time.h"

#include <algorithm>

namespace engine {
namespace {
struct Clock {
  float delta = 0.0f;
  float unscaledDelta = 0.0f;
  double time = 0.0;
  double unscaledTime = 0.0;
  double fixedTime = 0.0;
  float fixedDelta = 1.0f / 60.0f;
  float scale = 1.0f;
  std::int64_t frame = 0;
  bool inFixed = false;
};
Clock& C() {
  static Clock clock;
  return clock;
}
}  // namespace

float Time::deltaTime() { return C().inFixed ? C().fixedDelta : C().delta; }
float Time::unscaledDeltaTime() { return C().unscaledDelta; }
float Time::time() { return static_cast<float>(C().inFixed ? C().fixedTime : C().time); }
float Time::unscaledTime() { return static_cast<float>(C().unscaledTime); }
float Time::fixedDeltaTime() { return C().fixedDelta; }
float Time::fixedTime() { return static_cast<float>(C().fixedTime); }
float Time::timeScale() { return C().scale; }
std::int64_t Time::frameCount() { return C().frame; }
bool Time::inFixedStep() { return C().inFixed; }

void Time::setTimeScale(float scale) { C().scale = std::max(0.0f, scale); }
// The floor keeps the step positive, so each fixed step moves fixedTime forward.
void Time::setFixedDeltaTime(float step) { C().fixedDelta = std::max(1e-4f, step); }

void Time::BeginFrame(float unscaledDelta) {
  auto& c = C();
  c.frame += 1;
  c.unscaledDelta = unscaledDelta;
  // A real frame of 0.02 s at scale 0.5 gives 0.01. A scale set during a frame first counts here,
  // in the next one.
  c.delta = unscaledDelta * c.scale;
  c.unscaledTime += unscaledDelta;
  c.time += c.delta;
}

void Time::BeginFixedStep() {
  auto& c = C();
  c.inFixed = true;
  c.fixedTime += c.fixedDelta;
}

void Time::EndFixedStep() { C().inFixed = false; }

void Time::Reset() { C() = Clock{}; }

}  // namespace engine
