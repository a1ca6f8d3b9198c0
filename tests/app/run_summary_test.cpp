// The one-line account of a headless run.
#include <gtest/gtest.h>

#include "app/support/run_summary.h"

using app::RunSummary;
using app::TraceFrame;

namespace {
// Without an outcome the field stays unset, so the frame counts as mid-level. The reason goes into
// the extra fields, beside the standard ones.
TraceFrame At(int level, const char* state, const char* outcome = nullptr,
              const char* reason = nullptr) {
  TraceFrame f;
  f.level = level;
  f.state = state;
  if (outcome) f.outcome = outcome;
  if (reason) f.extra["reason"] = reason;
  return f;
}
}  // namespace

TEST(RunSummary, NamesEachFinishedLevelWithItsOutcomeAndWhyItWasLost) {
  RunSummary s;
  s.Add(At(1, "PLAY"));
  s.Add(At(1, "END_ANIMATION", "win", "enemy"));
  s.Add(At(2, "PLAY"));
  s.Add(At(2, "END_ANIMATION", "lose", "fell"));
  // The level is in play again after its loss, but without a new outcome it adds nothing to the
  // count.
  s.Add(At(2, "PLAY"));
  // The reason appears only for the lost level: "enemy" was given with the win and is left out.
  EXPECT_EQ(s.Line(1200, 20.f),
            "ropeswarm: 1200 frames, 20.0 s of game time; 2 levels played, 1 won: level 1 win, "
            "level 2 lose (fell)");
}

TEST(RunSummary, ARunWithoutAnEndSaysWhereItStopped) {
  RunSummary none;
  EXPECT_EQ(none.Line(0, 0.f), "ropeswarm: 0 frames, 0.0 s of game time; no level finished");
  RunSummary playing;
  // With no outcome seen, the frame added supplies the level and state in brackets.
  playing.Add(At(3, "PLAY"));
  EXPECT_EQ(playing.Line(60, 1.f),
            "ropeswarm: 60 frames, 1.0 s of game time; no level finished (level 3 in PLAY)");
}
