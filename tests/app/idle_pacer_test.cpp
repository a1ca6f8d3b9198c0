// Pacing of a windowed run while the game waits.
#include <gtest/gtest.h>

#include "app/support/idle_pacer.h"

using app::IdlePacer;

TEST(IdlePacer, FullRateWhileBusyThenRareFramesAndEventsWakeIt) {
  IdlePacer p;
  const double frame = 1.0 / 60.0;
  double t = 0.0;
  for (; t < 1.0; t += frame) ASSERT_TRUE(p.ShouldStep(false, t)) << t;
  // Idle: the menus get their lively stretch, then frames become rare.
  const double idleFrom = t;
  int steps = 0;
  for (; t < idleFrom + IdlePacer::kLively - frame; t += frame) steps += p.ShouldStep(true, t);
  EXPECT_GE(steps, 30);
  steps = 0;
  for (double end = t + 10.0; t < end; t += frame) steps += p.ShouldStep(true, t);
  EXPECT_NEAR(steps, 10.0 / IdlePacer::kIdleInterval, 2);
  EXPECT_LE(p.WaitSeconds(t), IdlePacer::kIdleInterval);
  // A tap: full rate again for a while.
  p.NoteEvent(t);
  steps = 0;
  for (double end = t + 0.3; t < end; t += frame) steps += p.ShouldStep(true, t);
  EXPECT_GE(steps, 17);
  // Back in play: every frame.
  t += 5.0;
  EXPECT_TRUE(p.ShouldStep(false, t));
  EXPECT_TRUE(p.ShouldStep(false, t + frame));
}
