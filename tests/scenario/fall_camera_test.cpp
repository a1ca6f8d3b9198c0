#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/math/math.h"
#include "tests/scenario/app_run.h"

namespace {

engine::Vec3 Vec(const nlohmann::json& a) {
  return engine::Vec3(a[0].get<float>(), a[1].get<float>(), a[2].get<float>());
}

// Where `point` lands in the view of a camera at `eye` turned by `euler`: x and y in -1..1
// inside the picture, z the depth in front of the camera.
engine::Vec3 Project(engine::Vec3 point, engine::Vec3 eye, engine::Vec3 euler, float fovDegrees,
                     float aspect) {
  const engine::Quat q = engine::FromEuler(euler);
  const engine::Vec3 r = point - eye;
  const float depth = glm::dot(r, q * engine::axis::kForward);
  const float t = std::tan(fovDegrees * 0.5f * engine::kDeg2Rad);
  return engine::Vec3(glm::dot(r, q * engine::axis::kRight) / (depth * t * aspect),
                      glm::dot(r, q * engine::axis::kUp) / (depth * t), depth);
}

// Whether the straight line from `a` to `b` passes through one of level 1's first two
// platforms (16 wide, y -3 to 0, z -20 to 130 and 150 to 290), sampled every few centimetres.
bool CrossesAPlatform(engine::Vec3 a, engine::Vec3 b) {
  constexpr int kSamples = 1000;
  for (int i = 1; i < kSamples; ++i) {
    const engine::Vec3 p = a + (b - a) * (static_cast<float>(i) / kSamples);
    const bool inZ = (p.z > -20 && p.z < 130) || (p.z > 150 && p.z < 290);
    if (inZ && p.y > -3 && p.y < 0 && std::abs(p.x) < 8) return true;
  }
  return false;
}

}  // namespace

// Only the start button: the player runs off the end of the first platform (z 130, top at
// y 0) and falls into the gap until the crowd is gone. All the way down, and behind the end
// card after it, the camera stays above the course with the player in the picture, and no
// platform hides the player or its crowd count.
TEST(ScenarioFallCamera, TheCameraStaysAboveTheCourseAndKeepsTheFallingPlayerInView) {
  const std::string dir = scenario::TempDir("fall_camera_input");
  const std::string input = scenario::WriteFile(
      dir, "input.json", R"([{"frame": 30, "type": "button", "name": "StartButton"}])");
  const auto run = scenario::RunApp("fall_camera",
                                    "--frames 1100 --seed 1 --width 540 --height 960 --watch "
                                    "MainCamera,PlayerNew,CloneCount --input '" +
                                        input + "'");
  ASSERT_EQ(run.exitStatus, 0);
  constexpr float kGameCameraFov = 62.0f;  // the scene's game and win cameras
  constexpr float kCourseTop = 0.0f;       // every platform of level 1
  int fallingFrames = 0;
  int ending = 0;
  float deepest = 0.0f;
  for (const auto& line : run.trace) {
    if (!line.contains("watch") || (line["state"] != "PLAY" && line["state"] != "END_ANIMATION"))
      continue;
    ending += line["state"] == "END_ANIMATION";
    const engine::Vec3 eye = Vec(line["watch"]["MainCamera"]["pos"]);
    const engine::Vec3 euler = Vec(line["watch"]["MainCamera"]["rot"]);
    const engine::Vec3 player = Vec(line["watch"]["PlayerNew"]["pos"]);
    const long frame = line["frame"].get<long>();
    EXPECT_GT(eye.y, kCourseTop + 2.0f) << "frame " << frame;
    if (player.y > kCourseTop - 1.0f) continue;
    ++fallingFrames;
    deepest = std::min(deepest, player.y);
    const engine::Vec3 seen = Project(player + engine::Vec3(0.0f, 1.0f, 0.0f), eye, euler,
                                      kGameCameraFov, 540.0f / 960.0f);
    EXPECT_GT(seen.z, 0.0f) << "frame " << frame;
    EXPECT_LT(std::abs(seen.x), 0.9f) << "frame " << frame;
    EXPECT_LT(std::abs(seen.y), 0.9f) << "frame " << frame;
    // Nor is the crowd count hidden behind a platform.
    EXPECT_FALSE(CrossesAPlatform(eye, Vec(line["watch"]["CloneCount"]["pos"])))
        << "frame " << frame;
    EXPECT_FALSE(CrossesAPlatform(eye, player + engine::Vec3(0.0f, 1.0f, 0.0f)))
        << "frame " << frame;
  }
  // The run did fall deep: the check above covered the whole drop.
  EXPECT_GT(fallingFrames, 60);
  EXPECT_GT(ending, 60);  // the end card's camera was checked too
  EXPECT_LT(deepest, -20.0f);
  const auto outcomes = scenario::Outcomes(run);
  ASSERT_EQ(outcomes.size(), 1u);
  EXPECT_EQ(outcomes.front().second, "lose");
}
