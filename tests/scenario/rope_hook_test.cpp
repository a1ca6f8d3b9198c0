#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "tests/scenario/app_run.h"

// The bot's first swings of level 1: the hook on the rope's end shows exactly while a rope is
// out, stays put while the player swings on it, and sits a rope's length from where the
// player was when it anchored.
TEST(ScenarioRopeHook, TheHookShowsAtTheRopesEndWhileARopeIsOut) {
  const auto run =
      scenario::RunApp("rope_hook", "--autoplay --frames 420 --seed 1 --watch RopeHook,Knot");
  ASSERT_EQ(run.exitStatus, 0);
  int swingingFrames = 0;
  int swings = 0;
  nlohmann::json anchor;
  nlohmann::json anchoredFrom;
  std::string previous;
  for (const auto& line : run.trace) {
    if (!line.contains("watch") || line["state"] != "PLAY") continue;
    const std::string state = line["player"]["state"];
    const bool shown = line["watch"]["Knot"]["active"];
    const long frame = line["frame"].get<long>();
    if (shown) {
      EXPECT_TRUE(state == "Hooking" || state == "Swinging") << "frame " << frame << " " << state;
    }
    if (state == "Swinging") {
      EXPECT_TRUE(shown) << "frame " << frame;
      ++swingingFrames;
      const auto& at = line["watch"]["RopeHook"]["pos"];
      if (previous != "Swinging") {
        ++swings;
        anchor = at;
        anchoredFrom = line["player"]["pos"];
      }
      EXPECT_EQ(at, anchor) << "frame " << frame;
    }
    previous = state;
  }
  EXPECT_GE(swings, 2);
  EXPECT_GT(swingingFrames, 30);
  const double dy = anchor[1].get<double>() - anchoredFrom[1].get<double>();
  const double dz = anchor[2].get<double>() - anchoredFrom[2].get<double>();
  EXPECT_GT(dy, 20.0);  // up and forward of the player, about 32 away
  EXPECT_GT(dz, 10.0);
  EXPECT_NEAR(std::sqrt(dy * dy + dz * dz), 32.0, 4.0);
}
