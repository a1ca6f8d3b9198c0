#include <gtest/gtest.h>

#include <cmath>

#include "app_run.h"

namespace {

float At(const nlohmann::json& line, const char* name, int axis) {
  return line["watch"][name]["pos"][axis].get<float>();
}

// Ten seconds of the steering scene, watched: the arriving agent settles on its target once
// the target rests, and the edge-evading one never leaves its platform (x -4 to 4, top at
// y = 1, the agent riding half a unit above it).
TEST(SteeringScene, ArriveSettlesOnItsTargetAndEdgeEvasionKeepsToItsPlatform) {
  const scenario::Run run = scenario::RunApp(
      "steering", "--scene Steering --seconds 10 --seed 5 --watch Arrive,Target,EdgeEvasion");
  ASSERT_EQ(run.exitStatus, 0) << run.traceText.substr(0, 400);
  ASSERT_EQ(run.trace.size(), 600u);
  const auto& last = run.trace.back();
  EXPECT_EQ(last["scene"], "Steering");
  const float dx = At(last, "Arrive", 0) - At(last, "Target", 0);
  const float dz = At(last, "Arrive", 2) - At(last, "Target", 2);
  EXPECT_LT(std::hypot(dx, dz), 0.1f);

  float lowest = 1e9f, west = 1e9f, east = -1e9f;
  for (const auto& line : run.trace) {
    lowest = std::min(lowest, At(line, "EdgeEvasion", 1));
    west = std::min(west, At(line, "EdgeEvasion", 0));
    east = std::max(east, At(line, "EdgeEvasion", 0));
  }
  EXPECT_GE(lowest, 1.5f - 1e-3f);
  EXPECT_GT(west, -4.0f);
  EXPECT_LT(east, 4.0f);
  // It did travel to both ends.
  EXPECT_LT(west, -3.0f);
  EXPECT_GT(east, 3.0f);
}

}  // namespace
