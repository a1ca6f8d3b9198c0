/*
 * Adds up frame times and render counts as they come, keeping sums and extremes and no history, so
 * memory use does not grow with the run. Means are formed only in Report, by dividing the sums by
 * the frame count.
 */
#include "app/support/run_stats.h"

#include <algorithm>
#include <cstdio>

namespace app {

void RunStats::AddFrame(double frameSeconds, const engine::FrameStats& render) {
  // The first frame seeds both bounds; a minimum starting from its initial 0 would stay there for
  // good.
  if (frames_ == 0) {
    minSeconds_ = maxSeconds_ = frameSeconds;
  } else {
    minSeconds_ = std::min(minSeconds_, frameSeconds);
    maxSeconds_ = std::max(maxSeconds_, frameSeconds);
  }
  ++frames_;
  totalSeconds_ += frameSeconds;
  // Held within the frame's own time: a render time of 5 ms in a 4 ms frame counts as 4 ms and
  // leaves 0 for simulation, not -1.
  const double renderTime = std::clamp(render.renderSeconds, 0.0, frameSeconds);
  simulationSeconds_ += frameSeconds - renderTime;
  maxSimulationSeconds_ = std::max(maxSimulationSeconds_, frameSeconds - renderTime);
  renderSeconds_ += renderTime;
  maxRenderSeconds_ = std::max(maxRenderSeconds_, renderTime);
  drawCalls_ += render.drawCalls;
  instances_ += render.instances;
  maxDrawCalls_ = std::max(maxDrawCalls_, render.drawCalls);
  maxInstances_ = std::max(maxInstances_, render.instances);
  last_ = render;
}

std::string RunStats::Report() const {
  char buf[512];
  // Also keeps the means below from dividing by zero.
  if (frames_ == 0) return "frames: 0\n";
  const double n = static_cast<double>(frames_);
  std::snprintf(buf, sizeof buf,
                "frames: %lld\n"
                "frame time ms: mean %.3f, min %.3f, max %.3f\n"
                "simulation ms: mean %.3f, max %.3f\n"
                "render ms: mean %.3f, max %.3f\n"
                "draw calls per frame: mean %.1f, max %d, last %d\n"
                "instances per frame: mean %.1f, max %d, last %d\n",
                static_cast<long long>(frames_), totalSeconds_ / n * 1e3, minSeconds_ * 1e3,
                maxSeconds_ * 1e3, simulationSeconds_ / n * 1e3, maxSimulationSeconds_ * 1e3,
                renderSeconds_ / n * 1e3, maxRenderSeconds_ * 1e3,
                static_cast<double>(drawCalls_) / n, maxDrawCalls_, last_.drawCalls,
                static_cast<double>(instances_) / n, maxInstances_, last_.instances);
  return buf;
}

}  // namespace app
