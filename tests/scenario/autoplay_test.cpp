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
  // The final fight, guards first, is a fight: well over a second from its first clash.
  long fightStart = -1, end = -1;
  for (const auto& line : run.trace) {
    if (fightStart < 0 && line["progress"].get<float>() > 0.95f && line["player"].is_object() &&
        line["player"]["state"] == "Battle")
      fightStart = line["frame"].get<long>();
    if (line.contains("outcome")) {
      end = line["frame"].get<long>();
      break;
    }
  }
  ASSERT_GE(fightStart, 0);
  EXPECT_GT(end - fightStart, 90) << "frames of the final fight";

  const auto next = RunApp("autoplay1_next", "--frames 5 --seed 1", run.dataDir);
  ASSERT_EQ(next.exitStatus, 0);
  ASSERT_FALSE(next.trace.empty());
  EXPECT_EQ(next.trace.back()["level"], 2);
}

// Level after level in one run: the bot goes on from each end screen without a crash, NEXT
// after a win and RETRY after a loss. Its first two levels are won; the main enemy's guards
// make the later final fights ones it can lose, and then only in that fight.
TEST(ScenarioOutcome, AutoplayPlaysLevelAfterLevelInOneRun) {
  // The fourth outcome (a lost final fight on level 4) comes at about frame 7300.
  const auto run = RunApp("autoplay4", "--autoplay --seed 1 --frames 7500");
  ASSERT_EQ(run.exitStatus, 0);
  const auto outcomes = Outcomes(run);
  ASSERT_GE(outcomes.size(), 4u);
  EXPECT_EQ(outcomes[0], (std::pair<int, std::string>{1, "win"}));
  EXPECT_EQ(outcomes[1], (std::pair<int, std::string>{2, "win"}));
  for (std::size_t i = 1; i < outcomes.size(); ++i) {
    const auto& [level, outcome] = outcomes[i - 1];
    EXPECT_EQ(outcomes[i].first, outcome == "win" ? level + 1 : level) << "outcome " << i;
  }
  int losses = 0;
  for (const auto& line : run.trace) {
    if (!line.contains("outcome") || line["outcome"] != "lose") continue;
    ++losses;
    EXPECT_EQ(line["reason"], "crowd") << line["frame"];
    EXPECT_GT(line["progress"].get<float>(), 0.95f) << "lost past the finish line";
  }
  EXPECT_GE(losses, 1) << "a later final fight is one the bot can lose";
}
