/*
 * Plays the Legacy scene from scripted taps and checks it in two ways: the watched nodes in the
 * per-frame trace show what happened during the run, and the values read from the data folder
 * after exit show what was kept. The taps are tied to frame numbers, so each check samples a frame
 * between two scripted events.
 */
#include <gtest/gtest.h>

#include <string>

#include "tests/scenario/app_run.h"
#include "tests/scenario/store_read.h"

using scenario::RunApp;

// The older frame as a runner: play from the menu, a swipe changes lane, the pause button
// freezes the run, and the end of the course stores the score and the gems.
TEST(ScenarioLegacy, PlaySwipePauseAndTheScoreIsStored) {
  const std::string dir = scenario::TempDir("legacy_input");
  const std::string input = scenario::WriteFile(dir, "input.json", R"([
    {"frame": 10, "type": "button", "name": "PlayButton"},
    {"frame": 60, "type": "down", "x": 480, "y": 400}, {"frame": 62, "type": "up", "x": 480, "y": 400},
    {"frame": 120, "type": "button", "name": "PauseButton"},
    {"frame": 180, "type": "button", "name": "PauseButton"}])");
  const auto run = RunApp("legacy", "--scene Legacy --frames 1000 --input '" + input +
                                        "' --watch Runner,MenuContainer,PausePanel");
  ASSERT_EQ(run.exitStatus, 0);
  ASSERT_EQ(run.trace.size(), 1000u);
  // Frames count from 1 and the trace from 0, so frame 130 is entry 129 and frame 1000 is the last
  // entry.
  auto at = [&](int frame) { return run.trace[static_cast<std::size_t>(frame - 1)]["watch"]; };
  EXPECT_EQ(run.trace[0]["scene"], "Legacy");
  EXPECT_TRUE(at(5)["MenuContainer"]["active"].get<bool>());
  EXPECT_FALSE(at(20)["MenuContainer"]["active"].get<bool>());
  // The touch goes down and up at the same x, 480; by frame 100 the runner's x must have passed 2.
  EXPECT_GT(at(100)["Runner"]["pos"][0].get<float>(), 2.0f) << "the swipe to the right";
  EXPECT_TRUE(at(130)["PausePanel"]["active"].get<bool>());
  // Frames 130 and 170 both lie between the pause taps at 120 and 180, so the distance must match
  // exactly.
  EXPECT_EQ(at(130)["Runner"]["pos"][2], at(170)["Runner"]["pos"][2]) << "frozen while paused";
  EXPECT_FALSE(at(200)["PausePanel"]["active"].get<bool>());
  EXPECT_GT(at(200)["Runner"]["pos"][2].get<float>(), at(170)["Runner"]["pos"][2].get<float>());
  EXPECT_TRUE(at(1000)["MenuContainer"]["active"].get<bool>())
      << "the course ended: back to the menu";
  // Exact totals for this scripted run; changing its input can change them.
  EXPECT_EQ(scenario::Stored(run.dataDir, "bestScore"), 120);
  EXPECT_EQ(scenario::Stored(run.dataDir, "GemsCollected"), 12);
}

// Its settings panel has the game's toggles: the haptics button switches vibration off, stored.
TEST(ScenarioLegacy, TheSettingsHapticsButtonStoresVibrationOff) {
  const std::string dir = scenario::TempDir("legacy_settings_input");
  const std::string input = scenario::WriteFile(dir, "input.json", R"([
    {"frame": 10, "type": "button", "name": "SettingsButton"},
    {"frame": 20, "type": "button", "name": "HapticsButton"}])");
  const auto run = RunApp("legacy_settings", "--scene Legacy --frames 30 --input '" + input +
                                                 "' --watch SettingsOverlay");
  ASSERT_EQ(run.exitStatus, 0);
  ASSERT_EQ(run.trace.size(), 30u);
  // Entry 15 is frame 16, after the settings tap at 10 and before the haptics tap at 20, so the
  // panel must be open by then.
  EXPECT_TRUE(run.trace[15]["watch"]["SettingsOverlay"]["active"].get<bool>());
  EXPECT_EQ(scenario::Stored(run.dataDir, "hapticsEnabled"), 0);
}
