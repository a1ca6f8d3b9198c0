#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "app/support/trace_frame.h"

namespace app {

// What a headless run did, as one line for standard output at exit: a newcomer running the
// game without a window sees that levels were played and how they ended.
class RunSummary {
 public:
  void Add(const TraceFrame& frame);
  // "ropeswarm: 1200 frames, 20.0 s of game time; 2 levels played: level 1 win, level 2
  // lose (fell)" or "...; no level finished (level 1 in PLAY)".
  std::string Line(std::int64_t frames, float gameSeconds) const;

 private:
  struct Outcome {
    int level = 0;
    std::string outcome;
    std::string reason;
  };
  std::vector<Outcome> outcomes_;
  int lastLevel_ = 0;
  std::string lastState_;
};

}  // namespace app
