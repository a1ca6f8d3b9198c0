#include <gtest/gtest.h>

#include <string>

#include "tests/scenario/app_run.h"
#include "tests/scenario/store_read.h"

using scenario::RunApp;

namespace {

std::string MenuAt(const scenario::Run& run, int frame) {
  return run.trace[static_cast<std::size_t>(frame - 1)]["menu"].get<std::string>();
}

}  // namespace

// The settings panel over the main menu: it opens from its corner button, a tap on the sound
// button mutes the effects and one on the haptics button switches vibration off, both stored,
// a tap outside closes it, and the next launch on the same data folder keeps both.
TEST(ScenarioSettings, MutingEffectsIsStoredAndSurvivesARestart) {
  const std::string dir = scenario::TempDir("settings_input");
  const std::string input = scenario::WriteFile(dir, "input.json", R"([
    {"frame": 30, "type": "button", "name": "SettingsButton"},
    {"frame": 60, "type": "button", "name": "SfxButton"},
    {"frame": 70, "type": "button", "name": "HapticsButton"},
    {"frame": 90, "type": "down", "x": 20, "y": 20}, {"frame": 91, "type": "up", "x": 20, "y": 20}])");
  const auto run = RunApp("settings", "--frames 120 --seed 1 --input '" + input + "'");
  ASSERT_EQ(run.exitStatus, 0);
  ASSERT_EQ(run.trace.size(), 120u);
  EXPECT_EQ(MenuAt(run, 25), "MainMenu");
  EXPECT_EQ(MenuAt(run, 40), "SettingsPanel");
  EXPECT_EQ(MenuAt(run, 89), "SettingsPanel");
  EXPECT_EQ(MenuAt(run, 100), "MainMenu") << "a tap outside the card closes it";
  EXPECT_EQ(scenario::Stored(run.dataDir, "sfxVolume"), 0);
  EXPECT_EQ(scenario::Stored(run.dataDir, "musicVolume"), 1);
  EXPECT_EQ(scenario::Stored(run.dataDir, "hapticsEnabled"), 0);

  const auto again = RunApp("settings_again", "--frames 10 --seed 1", run.dataDir);
  ASSERT_EQ(again.exitStatus, 0);
  EXPECT_EQ(scenario::Stored(again.dataDir, "sfxVolume"), 0) << "the start keeps the stored mute";
  EXPECT_EQ(scenario::Stored(again.dataDir, "hapticsEnabled"), 0);
}
