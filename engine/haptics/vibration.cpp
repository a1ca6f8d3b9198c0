/*
 * Builds and measures vibration patterns and holds the one installed device that Vibration::Play
 * hands them to.
 */
#include "engine/haptics/vibration.h"

#include <algorithm>
#include <utility>

namespace engine {
namespace {

std::unique_ptr<VibrationDevice>& Installed() {
  // Created on first use, so it does not depend on the order of static initialisation.
  static std::unique_ptr<VibrationDevice> device;
  return device;
}

}  // namespace

VibrationPattern VibrationPattern::Pulse(std::uint16_t milliseconds, float strength) {
  VibrationPattern p;
  p.steps[0] = milliseconds;
  p.stepCount = 1;
  p.strength = std::clamp(strength, 0.0f, 1.0f);
  return p;
}

int VibrationPattern::onMilliseconds() const {
  int sum = 0;
  // Even steps are on-times: 30, 20, 40 sums to 70 here and to 90 in totalMilliseconds. The min
  // keeps a larger stepCount inside the array.
  for (std::size_t i = 0; i < std::min(stepCount, kMaxSteps); i += 2) sum += steps[i];
  return sum;
}

int VibrationPattern::totalMilliseconds() const {
  int sum = 0;
  for (std::size_t i = 0; i < std::min(stepCount, kMaxSteps); ++i) sum += steps[i];
  return sum;
}

void Vibration::Install(std::unique_ptr<VibrationDevice> device) {
  Installed() = std::move(device);
}

VibrationDevice* Vibration::device() {
  return Installed().get();
}

bool Vibration::Play(const VibrationPattern& pattern) {
  VibrationDevice* d = device();
  if (!d || pattern.empty()) return false;
  d->Play(pattern);
  return true;
}

}  // namespace engine
