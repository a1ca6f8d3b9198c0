#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "tests/scenario/app_run.h"

using scenario::RunApp;

using scenario::Outcomes;

// Only the start button: the player runs off the first edge, its crowd falls below the
// level's kill height and the level is lost (it would otherwise fall forever).
TEST(ScenarioOutcome, NoSwingLosesTheLevel) {
  const std::string dir = scenario::TempDir("lose_input");
  const std::string input =
      scenario::WriteFile(dir, "input.json", R"([{"frame": 30, "type": "button", "name": "StartButton"}])");
  const auto run = RunApp("lose", "--frames 1500 --seed 1 --input '" + input + "'");
  ASSERT_EQ(run.exitStatus, 0);
  const auto outcomes = Outcomes(run);
  ASSERT_EQ(outcomes.size(), 1u);
  EXPECT_EQ(outcomes.front(), (std::pair<int, std::string>{1, "lose"}));
  EXPECT_EQ(run.trace.back()["crowds"][0], 0);
  EXPECT_EQ(run.trace.back()["menu"], "EndGameMenu");
}

