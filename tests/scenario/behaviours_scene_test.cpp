// The Behaviours scene through the app: oscillators, the rotator and its upright child, the
// timed removers, the path walker and the keyboard mover, read from --watch.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "app_run.h"

namespace {
using nlohmann::json;

double Coord(const json& line, const char* name, int axis) {
  return line["watch"][name]["pos"][axis].get<double>();
}

TEST(BehavioursScene, EachBehaviourShowsInTheWatchedPoses) {
  const std::string dir = scenario::TempDir("behaviours_scene_files");
  const std::string keys = scenario::WriteFile(
      dir, "keys.json",
      R"([{"frame": 1, "type": "keydown", "key": "w"}, {"frame": 61, "type": "keyup", "key": "w"},
          {"frame": 61, "type": "keydown", "key": "d"}, {"frame": 91, "type": "keyup", "key": "d"}])");
  const auto run = scenario::RunApp(
      "behaviours_scene",
      "--scene Behaviours --seed 1 --frames 200 --input '" + keys +
          "' --watch OscSin,OscPendulumCenter,OscPendulumEdge,Rotator,Upright,SelfDestroy,"
          "SelfDestructor,AutoDeactivator,Walker,Mover,Billboard --dump '" +
          dir + "/tree.json'");
  ASSERT_EQ(run.exitStatus, 0);
  ASSERT_EQ(run.trace.size(), 200u);
  auto at = [&](int frame) -> const json& {
    return run.trace[static_cast<std::size_t>(frame - 1)];
  };
  EXPECT_EQ(at(1)["scene"], "Behaviours");

  // The bounce rises 2 above its start and comes back; the pendulums swing both ways / start
  // at their edge.
  double sinTop = 0, centerLo = 0, centerHi = 0;
  for (int f = 1; f <= 120; ++f) {
    sinTop = std::max(sinTop, Coord(at(f), "OscSin", 1) - 0.5);
    centerLo = std::min(centerLo, Coord(at(f), "OscPendulumCenter", 0) + 1.5);
    centerHi = std::max(centerHi, Coord(at(f), "OscPendulumCenter", 0) + 1.5);
  }
  EXPECT_NEAR(sinTop, 2.0, 0.02);
  EXPECT_NEAR(centerLo, -2.0, 0.02);
  EXPECT_NEAR(centerHi, 2.0, 0.02);
  EXPECT_NEAR(Coord(at(2), "OscPendulumEdge", 0), 4.5, 0.02);

  // The rotator turns; its upright child keeps a level world rotation.
  EXPECT_NE(at(30)["watch"]["Rotator"]["rot"], at(90)["watch"]["Rotator"]["rot"]);
  for (const json& e : at(150)["watch"]["Upright"]["rot"]) {
    const double a = std::fmod(std::abs(e.get<double>()), 360.0);
    EXPECT_LT(std::min(a, 360.0 - a), 0.05);
  }

  // Timed removal: destroyed after 2 s and 3 s, deactivated after 2 s.
  EXPECT_FALSE(at(110)["watch"]["SelfDestroy"].is_null());
  EXPECT_TRUE(at(130)["watch"]["SelfDestroy"].is_null());
  EXPECT_FALSE(at(175)["watch"]["SelfDestructor"].is_null());
  EXPECT_TRUE(at(185)["watch"]["SelfDestructor"].is_null());
  EXPECT_TRUE(at(110)["watch"]["AutoDeactivator"]["active"].get<bool>());
  EXPECT_FALSE(at(130)["watch"]["AutoDeactivator"]["active"].get<bool>());

  // The walker goes round its path standing on the ground (top at 0, offset 0.5).
  EXPECT_NEAR(Coord(at(100), "Walker", 1), 0.5, 1e-3);
  const double walked = std::hypot(Coord(at(100), "Walker", 0) - Coord(at(1), "Walker", 0),
                                   Coord(at(100), "Walker", 2) - Coord(at(1), "Walker", 2));
  EXPECT_GT(walked, 3.0);

  // W for one second, then D for half a second, at half of speed 4.
  EXPECT_NEAR(Coord(at(60), "Mover", 2) - 3.0, 2.0, 0.1);
  EXPECT_NEAR(Coord(at(90), "Mover", 0), 1.0, 0.1);
  EXPECT_NEAR(Coord(at(200), "Mover", 0), Coord(at(95), "Mover", 0), 1e-6);
}

}  // namespace
