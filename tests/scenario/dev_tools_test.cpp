#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/scenario/app_run.h"

namespace {

// Width and height from a PNG's header.
std::pair<std::uint32_t, std::uint32_t> PngSize(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  unsigned char h[24] = {};
  in.read(reinterpret_cast<char*>(h), sizeof h);
  auto be = [&](int at) {
    return (std::uint32_t{h[at]} << 24) | (std::uint32_t{h[at + 1]} << 16) |
           (std::uint32_t{h[at + 2]} << 8) | std::uint32_t{h[at + 3]};
  };
  return {be(16), be(20)};
}

// One run: the "SetLevel" option ends the play at once and the level follows; "k" writes the
// game camera's two capture sizes.
TEST(ScenarioDevTools, SetLevelEndsThePlayAndKWritesBothCaptureSizes) {
  const std::string dir = scenario::TempDir("devtools_files");
  const std::string script = scenario::WriteFile(dir, "input.json", R"([
    {"frame":20,"type":"button","name":"StartButton"},
    {"frame":40,"type":"option","name":"SetLevel","value":5},
    {"frame":60,"type":"key","key":"k"}
  ])");
  const auto run = scenario::RunApp("devtools_run", "--level 2 --frames 70 --input '" + script +
                                                        "' --screenshot '" + dir + "/last.png'");
  ASSERT_EQ(run.exitStatus, 0);
  long playFrame = scenario::FirstFrameWhere(run, "state", "PLAY");
  ASSERT_GT(playFrame, 0);
  ASSERT_LT(playFrame, 40);
  // The play ends within the option's frame: the session is gone, the level is 5, and a new
  // session for it waits behind the main menu a few frames later.
  auto at = [&](long frame) {
    for (const auto& line : run.trace) {
      if (line["frame"] == frame) return line;
    }
    return nlohmann::json();
  };
  EXPECT_EQ(at(39)["state"], "PLAY");
  EXPECT_EQ(at(39)["level"], 2);
  EXPECT_TRUE(at(40)["state"].is_null()) << at(40).dump();
  EXPECT_EQ(at(40)["level"], 5);
  EXPECT_EQ(at(45)["state"], "START");
  EXPECT_EQ(at(45)["menu"], "MainMenu");

  std::vector<std::filesystem::path> shots;
  for (const auto& e : std::filesystem::directory_iterator(run.dataDir + "/ScreenshotCapture")) {
    shots.push_back(e.path());
  }
  ASSERT_EQ(shots.size(), 2u);
  std::sort(shots.begin(), shots.end());
  EXPECT_EQ(shots[0].filename().string().rfind("screen_1080x1920_", 0), 0u) << shots[0];
  EXPECT_EQ(shots[1].filename().string().rfind("screen_2160x3840_", 0), 0u) << shots[1];
  EXPECT_EQ(PngSize(shots[0]), (std::pair<std::uint32_t, std::uint32_t>{1080, 1920}));
  EXPECT_EQ(PngSize(shots[1]), (std::pair<std::uint32_t, std::uint32_t>{2160, 3840}));
}

}  // namespace
