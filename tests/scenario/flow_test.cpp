#include <gtest/gtest.h>

#include <map>

#include "tests/scenario/app_run.h"

using scenario::FirstFrameWhere;
using scenario::RunApp;

// Start, pause behind the in-game menu, resume: the menus, the session state and the
// session's stepping seen through the trace. A finger held into the pause drags and lifts
// behind the pause menu: it neither steers nor releases.
TEST(ScenarioFlow, StartPauseResume) {
  const std::string dir = scenario::TempDir("flow_input");
  const std::string input = scenario::WriteFile(dir, "input.json", R"([
    {"frame": 20, "type": "button", "name": "StartButton"},
    {"frame": 50, "type": "down", "x": 270, "y": 600},
    {"frame": 60, "type": "pause"},
    {"frame": 62, "type": "move", "x": 300, "y": 600},
    {"frame": 66, "type": "move", "x": 360, "y": 600},
    {"frame": 70, "type": "resume"},
    {"frame": 80, "type": "move", "x": 390, "y": 600},
    {"frame": 84, "type": "move", "x": 450, "y": 600},
    {"frame": 90, "type": "up", "x": 450, "y": 600},
    {"frame": 120, "type": "button", "name": "ResumeButton"}
  ])");
  const auto run = RunApp("flow", "--frames 160 --seed 1 --input '" + input + "'");
  ASSERT_EQ(run.exitStatus, 0);
  ASSERT_EQ(run.trace.size(), 160u);

  EXPECT_EQ(run.trace[5]["menu"], "MainMenu");
  EXPECT_EQ(run.trace[5]["state"], "START");
  const long play = FirstFrameWhere(run, "state", "PLAY");
  ASSERT_GE(play, 20);
  EXPECT_EQ(run.trace[static_cast<std::size_t>(play)]["menu"], "InGameMenu");

  // Paused: the pause menu shows and the player stops moving, also after the application
  // resumes, until the resume button is tapped.
  const auto& at75 = run.trace[74];
  const auto& at110 = run.trace[109];
  EXPECT_EQ(at75["menu"], "PauseMenu");
  EXPECT_EQ(at110["menu"], "PauseMenu");
  EXPECT_EQ(at75["player"]["pos"], at110["player"]["pos"]);
  EXPECT_EQ(run.trace[59]["player"], at110["player"]);  // frame 60 holds the paused pose
  EXPECT_EQ(at110["player"]["state"], "Hooking");
  const auto& at150 = run.trace[149];
  EXPECT_EQ(at150["menu"], "InGameMenu");
  EXPECT_NE(at150["player"]["pos"], at110["player"]["pos"]);
}

// With no input the player never leaves the start, and the menu waits.
TEST(ScenarioFlow, NoStartStaysBehindTheMainMenu) {
  const auto run = RunApp("idle", "--frames 90 --seed 1");
  ASSERT_EQ(run.exitStatus, 0);
  ASSERT_EQ(run.trace.size(), 90u);
  EXPECT_EQ(run.trace.back()["state"], "START");
  EXPECT_EQ(run.trace.back()["menu"], "MainMenu");
  ASSERT_TRUE(run.trace.back()["crowds"].is_array());
  EXPECT_EQ(run.trace.back()["crowds"][0], 5);  // the player's starting crowd
}

TEST(ScenarioFlow, SameSeedSameTraceAnyWorkerCount) {
  const std::string dir = scenario::TempDir("det_input");
  // Space presses grow the crowd past a few hundred clones so the crowd step really runs on
  // several workers.
  std::map<int, std::string> byFrame{{2, R"("type": "button", "name": "StartButton")"},
                                     {80, R"("type": "down", "x": 270, "y": 400)"},
                                     {90, R"("type": "move", "x": 300, "y": 400)"},
                                     {130, R"("type": "up", "x": 300, "y": 400)"}};
  for (int frame = 3; frame < 140; frame += 2)
    byFrame.emplace(frame, R"("type": "key", "key": "space")");
  std::string entries;
  for (const auto& [frame, body] : byFrame) {
    entries += (entries.empty() ? "" : ", ") + std::string(R"({"frame": )") +
               std::to_string(frame) + ", " + body + "}";
  }
  const std::string input = scenario::WriteFile(dir, "input.json", "[" + entries + "]");
  const std::string flags = "--frames 240 --seed 3 --input '" + input + "'";
  // Two separate runs, one and four workers: equal traces show both that a seed repeats a
  // run and that the worker count changes nothing.
  const auto a = RunApp("det_a", flags + " --workers 1");
  const auto c = RunApp("det_c", flags + " --workers 4");
  ASSERT_EQ(a.exitStatus, 0);
  ASSERT_EQ(a.trace.size(), 240u);
  EXPECT_GT(a.trace[150]["crowds"][0].get<int>(), 300);
  EXPECT_EQ(a.traceText, c.traceText);
}
