/*
 * Decides whether a frame is due and how long to sleep until the next idle one.
 */
#include "app/support/idle_pacer.h"

#include <algorithm>

namespace app {

bool IdlePacer::ShouldStep(bool idle, double now) {
  if (idle && !wasIdle_) livelyUntil_ = now + kLively;
  wasIdle_ = idle;
  if (!idle || now < livelyUntil_ || now - lastStep_ >= kIdleInterval) {
    lastStep_ = now;
    return true;
  }
  return false;
}

double IdlePacer::WaitSeconds(double now) const {
  // Last step at 10.0 and now 11.5 gives 0.5 s; an overdue frame gives 0.
  return std::clamp(lastStep_ + kIdleInterval - now, 0.0, kIdleInterval);
}

}  // namespace app
