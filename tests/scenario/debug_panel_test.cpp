#include <gtest/gtest.h>
#include <stb_image.h>

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/scenario/app_run.h"

using nlohmann::json;

namespace {

struct Png {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgba;
};

Png ReadPng(const std::string& path) {
  Png png;
  int channels = 0;
  if (unsigned char* data = stbi_load(path.c_str(), &png.width, &png.height, &channels, 4)) {
    png.rgba.assign(data, data + static_cast<std::size_t>(png.width) * png.height * 4);
    stbi_image_free(data);
  }
  return png;
}

// Pixels that differ between two pictures of one size inside [x0, x1) x [y0, y1) (top-left
// origin), as a fraction of the area.
double Differing(const Png& a, const Png& b, int x0, int y0, int x1, int y1) {
  long differing = 0;
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      const std::size_t i = (static_cast<std::size_t>(y) * a.width + x) * 4;
      for (int c = 0; c < 3; ++c) {
        if (a.rgba[i + c] != b.rgba[i + c]) {
          ++differing;
          break;
        }
      }
    }
  }
  return static_cast<double>(differing) / ((x1 - x0) * (y1 - y0));
}

std::string ReadText(const std::string& path) {
  std::ifstream in(path);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// The editor driven through its panel entries by option events: a sphere pair added and
// retyped to a cube (it is the picked obstacle), a blade grid of 5 built, level 9 saved, an arc
// of 4 blocks built, and the next enemy pattern shown (which switches to the marker view).
constexpr const char* kEdits = R"(
  {"frame":5,"type":"option","name":"ObstacleType","value":2},
  {"frame":6,"type":"option","name":"AddObstacle","value":1},
  {"frame":8,"type":"option","name":"CreateBladeGrid","value":1},
  {"frame":10,"type":"option","name":"EditorLevel","value":9},
  {"frame":11,"type":"option","name":"ObstacleType","value":1},
  {"frame":12,"type":"option","name":"SaveLevelData","value":1},
  {"frame":14,"type":"option","name":"ShapeType","value":3},
  {"frame":14,"type":"option","name":"GridW","value":4},
  {"frame":15,"type":"option","name":"CreateShape","value":1},
  {"frame":17,"type":"option","name":"NextPattern","value":1})";

// Three runs of the editor scene with the same edits: without the panel, with it open from
// the start, and with it opened then closed again by a scripted F1. The open panel shows in
// the top-left of the last frame and nowhere else; the edits, the trace and the scene are the
// same in every run.
TEST(ScenarioDebugPanel, TheOpenPanelShowsOverTheEditorAndChangesNothingElse) {
  const std::string dir = scenario::TempDir("debug_panel_files");
  const std::string edits = scenario::WriteFile(dir, "edits.json", std::string("[") + kEdits + "]");
  const std::string closing =
      scenario::WriteFile(dir, "closing.json",
                          std::string("[") + kEdits + R"(, {"frame":20,"type":"key","key":"f1"}])");
  auto run = [&](const std::string& name, const std::string& script, const std::string& flags) {
    return scenario::RunApp(name,
                            "--scene Editor --frames 30 --seed 3 --watch LevelElements,Blades"
                            " --input '" +
                                script + "' --screenshot '" + dir + "/" + name + ".png' --dump '" +
                                dir + "/" + name + ".dump' " + flags);
  };
  const auto plain = run("plain", edits, "");
  const auto open = run("open", edits, "--debug-panel");
  const auto closed = run("closed", closing, "--debug-panel");
  ASSERT_EQ(plain.exitStatus, 0);
  ASSERT_EQ(open.exitStatus, 0);
  ASSERT_EQ(closed.exitStatus, 0);

  const Png a = ReadPng(dir + "/plain.png"), b = ReadPng(dir + "/open.png"),
            c = ReadPng(dir + "/closed.png");
  ASSERT_EQ(a.width, 540);
  ASSERT_EQ(a.height, 960);
  ASSERT_EQ(b.width, a.width);
  ASSERT_EQ(c.height, a.height);
  // The panel's first rows (title, "Player", "SetLevel") at the top left.
  EXPECT_GT(Differing(a, b, 8, 8, 300, 120), 0.5);
  EXPECT_EQ(Differing(a, b, 400, 900, 540, 960), 0.0);
  EXPECT_EQ(Differing(a, c, 0, 0, 540, 960), 0.0);

  EXPECT_EQ(open.traceText, plain.traceText);
  EXPECT_EQ(closed.traceText, plain.traceText);
  const std::string dump = ReadText(dir + "/plain.dump");
  EXPECT_EQ(ReadText(dir + "/open.dump"), dump);
  EXPECT_EQ(ReadText(dir + "/closed.dump"), dump);

  // The edits themselves: the saved level holds the three scene obstacles and the added one,
  // now a cube; the blade grid of 5 stands (5 + 5 + 1 blades) beside the arc of 4.
  const json saved =
      json::parse(ReadText(open.dataDir + "/Resources/LevelData/leveldata9.txt"), nullptr, false);
  ASSERT_TRUE(saved.is_object());
  ASSERT_EQ(saved["obstacles"].size(), 4u);
  EXPECT_EQ(saved["obstacles"][3]["obstacleType"], 1);
  const json tree = json::parse(dump, nullptr, false);
  json blades, shapes, camera;
  for (const json& root : tree["roots"]) {
    if (root["name"] != "Editor") continue;
    for (const json& node : root["children"]) {
      if (node["name"] == "Blades") blades = node;
      if (node["name"] == "Shapes") shapes = node;
      if (node["name"] == "MainCamera") camera = node;
    }
  }
  EXPECT_EQ(blades["children"].size(), 11u);
  EXPECT_EQ(shapes["children"].size(), 4u);
  EXPECT_EQ(camera["position"], json::parse("[0, 0, -10]")) << camera.dump();
}

}  // namespace
