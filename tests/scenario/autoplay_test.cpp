#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "tests/scenario/app_run.h"

using scenario::RunApp;

using scenario::Outcomes;

// The bot plays like a person: it wins the first level and the next run starts at level 2
// from the stored player record.
TEST(ScenarioOutcome, AutoplayWinsLevelOneAndTheLevelIsStored) {
  const auto run = RunApp("autoplay1", "--autoplay --seed 1 --frames 2400");
  ASSERT_EQ(run.exitStatus, 0);
  const auto outcomes = Outcomes(run);
  ASSERT_FALSE(outcomes.empty());
  EXPECT_EQ(outcomes.front(), (std::pair<int, std::string>{1, "win"}));

  const auto next = RunApp("autoplay1_next", "--frames 5 --seed 1", run.dataDir);
  ASSERT_EQ(next.exitStatus, 0);
  ASSERT_FALSE(next.trace.empty());
  EXPECT_EQ(next.trace.back()["level"], 2);
}

// Level after level in one run: the bot goes on from each end screen, through all four
// level templates, without a crash.
TEST(ScenarioOutcome, AutoplayPlaysTheFourLevelsInOneRun) {
  const auto run = RunApp("autoplay4", "--autoplay --seed 1 --frames 7200");
  ASSERT_EQ(run.exitStatus, 0);
  const auto outcomes = Outcomes(run);
  ASSERT_GE(outcomes.size(), 4u);
  for (int level = 1; level <= 4; ++level) {
    EXPECT_EQ(outcomes[static_cast<std::size_t>(level - 1)].first, level);
    EXPECT_EQ(outcomes[static_cast<std::size_t>(level - 1)].second, "win") << "level " << level;
  }
}
