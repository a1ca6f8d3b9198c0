#pragma once
#include <cstdint>
#include <string>

#include "engine/render/render_types.h"

namespace app {

// Frame times and the renderer's counts over a run, for --stats.
class RunStats {
 public:
  void AddFrame(double frameSeconds, const engine::FrameStats& render);
  std::int64_t frames() const { return frames_; }
  // Several lines, for standard output at exit.
  std::string Report() const;

 private:
  std::int64_t frames_ = 0;
  double totalSeconds_ = 0.0, minSeconds_ = 0.0, maxSeconds_ = 0.0;
  // The frame apart from the render step, and the render step.
  double simulationSeconds_ = 0.0, maxSimulationSeconds_ = 0.0;
  double renderSeconds_ = 0.0, maxRenderSeconds_ = 0.0;
  std::int64_t drawCalls_ = 0, instances_ = 0;
  int maxDrawCalls_ = 0, maxInstances_ = 0;
  engine::FrameStats last_;
};

}  // namespace app
