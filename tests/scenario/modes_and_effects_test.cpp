// Scenario runs of the alternate controllers and the Effects scene.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>

#include "app_run.h"

namespace scenario {
namespace {

const nlohmann::json& Frame(const Run& run, long frame) {
  for (const auto& line : run.trace) {
    if (line["frame"] == frame) return line;
  }
  static const nlohmann::json none;
  ADD_FAILURE() << "no trace line for frame " << frame;
  return none;
}

float VelocityX(const Run& run, long frame) {
  return Frame(run, frame)["player"]["vel"][0].get<float>();
}

// A drag across half the 540-pixel screen in one frame, a held finger, a drag back by a tenth
// of the screen and a release, behind the main menu (the slide takes touches before play).
TEST(ScenarioModes, SlideInputSteersTheSessionPlayerByVelocity) {
  const std::string dir = TempDir("slide_script");
  const std::string script = WriteFile(dir, "slide.json", R"([
    {"frame":20,"type":"down","x":100,"y":300},
    {"frame":22,"type":"move","x":370,"y":300},
    {"frame":23,"type":"move","x":370,"y":300},
    {"frame":24,"type":"move","x":316,"y":300},
    {"frame":26,"type":"up","x":316,"y":300}])");
  const std::string args = "--frames 30 --seed 1 --input '" + script + "'";
  const scenario::Run slide = RunApp("slide", args + " --controllers SlideInputController");
  ASSERT_EQ(slide.exitStatus, 0) << slide.traceText;
  ASSERT_EQ(slide.trace.size(), 30u);
  EXPECT_EQ(Frame(slide, 22)["state"], "START");
  // (20 - 2) x 1.2 units in one frame of 1/60 s.
  EXPECT_NEAR(VelocityX(slide, 22), 21.6f * 60.0f, 0.01f);
  EXPECT_EQ(VelocityX(slide, 23), 0.0f) << "a finger that stays puts no speed in";
  EXPECT_NEAR(VelocityX(slide, 24), -21.6f * 0.2f * 60.0f, 0.01f);
  EXPECT_EQ(VelocityX(slide, 26), 0.0f);
  for (const auto& line : slide.trace) EXPECT_EQ(line["timeScale"], 1.0f);

  const scenario::Run plain = RunApp("slide_plain", args);
  ASSERT_EQ(plain.exitStatus, 0);
  EXPECT_EQ(VelocityX(plain, 22), 0.0f) << "the standard controllers ignore touches in START";

  const scenario::Run unknown =
      RunApp("slide_unknown", "--frames 3 --controllers SlideInputController,Nope");
  EXPECT_EQ(unknown.exitStatus, 2);
  EXPECT_TRUE(unknown.trace.empty());
}

// The arc launches at 15 units per second, 40 degrees up, from 1 above the ground; a wall
// across its first heading cuts it, and turned left past the wall's end it lands on the ground.
TEST(ScenarioEffects, TheGroundMarkerSitsUnderTheEndOfTheArc) {
  const std::string dir = TempDir("effects_script");
  const std::string script = WriteFile(dir, "keys.json", R"([
    {"frame":40,"type":"keydown","key":"left"},
    {"frame":64,"type":"keyup","key":"left"}])");
  const scenario::Run run = RunApp("effects",
                                   "--scene Effects --frames 90 --watch Arc,ArcMarker,AimLine,"
                                   "WaveLabel,CyclerLabel --input '" +
                                       script + "'");
  ASSERT_EQ(run.exitStatus, 0) << run.traceText;
  ASSERT_EQ(run.trace.size(), 90u);
  auto pos = [&](long frame, const char* name) {
    const nlohmann::json& p = Frame(run, frame)["watch"][name]["pos"];
    return std::array<float, 3>{p[0].get<float>(), p[1].get<float>(), p[2].get<float>()};
  };
  const nlohmann::json& first = Frame(run, 30);
  EXPECT_EQ(first["scene"], "Effects");
  EXPECT_EQ(first["timeScale"], 1.0f);
  for (const char* name : {"Arc", "ArcMarker", "WaveLabel", "CyclerLabel"}) {
    EXPECT_TRUE(first["watch"][name]["active"].get<bool>()) << name;
  }

  // Straight ahead: the marker under the cut point on the wall's near face (z 19.6).
  const auto arc = pos(30, "Arc");
  const auto cut = pos(30, "ArcMarker");
  EXPECT_NEAR(cut[0], arc[0], 1e-3f);
  EXPECT_NEAR(cut[2], 19.6f, 1e-3f);

  // Turned left: the marker moved left and lies where the arc comes down to the ground.
  const auto landed = pos(89, "ArcMarker");
  EXPECT_LT(landed[0], arc[0] - 5.0f);
  EXPECT_FLOAT_EQ(landed[1], cut[1]) << "the marker keeps its height";
  const float v = 15.0f, theta = 40.0f * 0.017453292f, g = 9.81f, h = arc[1];
  const float c = std::cos(theta);
  const float range = (std::tan(theta) + std::sqrt(std::tan(theta) * std::tan(theta) +
                                                   4.0f * g / (2.0f * v * v * c * c) * h)) /
                      (2.0f * g / (2.0f * v * v * c * c));
  const float flat = std::hypot(landed[0] - arc[0], landed[2] - arc[2]);
  EXPECT_NEAR(flat, range, 0.1f) << "the arc's end at ground level";
}

}  // namespace
}  // namespace scenario
