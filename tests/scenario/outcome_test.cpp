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
  const std::string input = scenario::WriteFile(
      dir, "input.json", R"([{"frame": 30, "type": "button", "name": "StartButton"}])");
  const auto run = RunApp("lose", "--frames 1500 --seed 1 --input '" + input + "'");
  ASSERT_EQ(run.exitStatus, 0);
  const auto outcomes = Outcomes(run);
  ASSERT_EQ(outcomes.size(), 1u);
  EXPECT_EQ(outcomes.front(), (std::pair<int, std::string>{1, "lose"}));
  EXPECT_EQ(run.trace.back()["crowds"][0], 0);
  EXPECT_EQ(run.trace.back()["menu"], "EndGameMenu");
}

// The bot plays level 1 while a second finger drags sideways every frame across the finish
// crossing: input closes there with the finger down, the crowd stops drifting with it and
// meets the enemy crowd, and the level ends.
TEST(ScenarioOutcome, DragThroughTheFinishStillEndsTheLevel) {
  // The bot crosses the line of level 1 at about frame 1450 with seed 1.
  std::string entries = R"({"frame": 1378, "type": "down", "x": 285, "y": 600})";
  for (int frame = 1380; frame <= 1530; ++frame) {
    entries += R"(,{"frame": )" + std::to_string(frame) + R"(, "type": "move", "x": )" +
               (frame % 2 ? "270" : "300") + R"(, "y": 600})";
  }
  const std::string dir = scenario::TempDir("finish_drag_input");
  const std::string input = scenario::WriteFile(dir, "input.json", "[" + entries + "]");
  const auto run =
      RunApp("finish_drag", "--autoplay --frames 1800 --seed 1 --input '" + input + "'");
  ASSERT_EQ(run.exitStatus, 0);
  const auto outcomes = Outcomes(run);
  ASSERT_EQ(outcomes.size(), 1u);
  EXPECT_EQ(outcomes.front(), (std::pair<int, std::string>{1, "win"}));
}
