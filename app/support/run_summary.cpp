/*
 * Picks level outcomes and the latest level and state out of trace frames, then words them as one
 * line. Frames must be added in order, as the last one decides how an unfinished level is
 * described.
 */
#include "app/support/run_summary.h"

#include <cstdio>

namespace app {

void RunSummary::Add(const TraceFrame& frame) {
  if (frame.level) lastLevel_ = *frame.level;
  // Unlike the level, the state is not carried over: a frame without one blanks it, and the line
  // then says just "(level 3)".
  lastState_ = frame.state.value_or("");
  // Each frame with an outcome adds an entry, without a check for repeats, so one finish must show
  // in one frame only.
  if (!frame.outcome) return;
  Outcome o;
  o.level = frame.level.value_or(0);
  o.outcome = *frame.outcome;
  if (frame.extra.contains("reason") && frame.extra["reason"].is_string()) {
    o.reason = frame.extra["reason"].get<std::string>();
  }
  outcomes_.push_back(std::move(o));
}

std::string RunSummary::Line(std::int64_t frames, float gameSeconds) const {
  char head[96];
  std::snprintf(head, sizeof head, "ropeswarm: %lld frames, %.1f s of game time; ",
                static_cast<long long>(frames), static_cast<double>(gameSeconds));
  std::string line = head;
  if (outcomes_.empty()) {
    line += "no level finished";
    if (lastLevel_ > 0) {
      line += " (level " + std::to_string(lastLevel_) +
              (lastState_.empty() ? std::string(")") : " in " + lastState_ + ")");
    }
    return line;
  }
  int wins = 0;
  for (const Outcome& o : outcomes_) wins += o.outcome == "win" ? 1 : 0;
  line += std::to_string(outcomes_.size()) + (outcomes_.size() == 1 ? " level" : " levels") +
          " played, " + std::to_string(wins) + " won:";
  for (std::size_t i = 0; i < outcomes_.size(); ++i) {
    const Outcome& o = outcomes_[i];
    line += (i ? ", level " : " level ") + std::to_string(o.level) + " " + o.outcome;
    if (o.outcome != "win" && !o.reason.empty()) line += " (" + o.reason + ")";
  }
  return line;
}

}  // namespace app
