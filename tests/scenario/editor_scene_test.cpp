/*
 * Drives the editor scene with scripted pointer and key input, then checks that a normal game run
 * places what was saved. The first run leaves a level file in its data folder and a dump of its
 * scene tree; the second starts on that same folder, so the file is the only link between
 * authoring and play. The helpers flatten a dumped tree into its obstacle nodes, in tree order,
 * and the test compares them by index.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "tests/scenario/app_run.h"

using nlohmann::json;

namespace {

json ReadJson(const std::string& path) {
  std::ifstream in(path);
  // Parsing with exceptions off turns a missing or malformed file into a discarded value, which is
  // not an object, so the test can assert on it.
  return json::parse(in, nullptr, false);
}

bool HasComponent(const json& node, const std::string& type) {
  for (const auto& c : node["components"]) {
    if (c == type) return true;
  }
  return false;
}

// Visits a node before its children, so obstacles come out in the order the dump lists them; the
// indexed checks below rely on that.
void Walk(const json& node, const std::function<void(const json&)>& fn) {
  fn(node);
  for (const auto& child : node["children"]) Walk(child, fn);
}

std::vector<json> Obstacles(const json& tree) {
  std::vector<json> out;
  for (const auto& root : tree["roots"]) {
    Walk(root, [&](const json& n) {
      if (HasComponent(n, "ObstacleViewController")) out.push_back(n);
    });
  }
  return out;
}

// The ASSERT leaves only this helper when a node has no position; the calling test carries on.
void ExpectAt(const json& node, float x, float y, float z, float tolerance) {
  ASSERT_TRUE(node.contains("position")) << node.dump();
  EXPECT_NEAR(node["position"][0].get<float>(), x, tolerance) << node["name"];
  EXPECT_NEAR(node["position"][1].get<float>(), y, tolerance) << node["name"];
  EXPECT_NEAR(node["position"][2].get<float>(), z, tolerance) << node["name"];
}

// The editor scene at 540 x 960: the course camera at (0, 60, -5) looks 60 degrees down the
// course. Pixels below are the ground points (x, 0, z) noted beside them.
constexpr const char* kEditorScript = R"([
  {"frame":5,"type":"down","x":218.4,"y":372.3},
  {"frame":7,"type":"move","x":232.0,"y":428.0},
  {"frame":9,"type":"move","x":246.1,"y":483.7},
  {"frame":10,"type":"up","x":246.1,"y":483.7},
  {"frame":14,"type":"down","x":270.0,"y":863.8},
  {"frame":15,"type":"up","x":270.0,"y":863.8},
  {"frame":17,"type":"key","key":"3"},
  {"frame":19,"type":"key","key":"o"},
  {"frame":21,"type":"down","x":290.3,"y":702.8},
  {"frame":22,"type":"up","x":290.3,"y":702.8},
  {"frame":24,"type":"key","key":"x"},
  {"frame":26,"type":"option","name":"EditorLevel","value":7},
  {"frame":28,"type":"key","key":"return"}
])";
// (-4, 0, 20): the first wall, dragged to (-2, 0, 30); (0, 0, 80): a sphere pair added there;
// (2, 0, 55): the last wall, removed.

// Author level 7 in the editor scene with the pointer and keys, save it, and play it.
TEST(ScenarioEditor, ObstaclesAuthoredInTheEditorArePlacedByTheGameAtLevelSeven) {
  const std::string dir = scenario::TempDir("editor_files");
  const std::string script = scenario::WriteFile(dir, "editor.json", kEditorScript);
  const auto edit = scenario::RunApp("editor_run", "--scene Editor --frames 40 --input '" + script +
                                                       "' --dump '" + dir + "/editor.json.dump'");
  ASSERT_EQ(edit.exitStatus, 0);
  const std::string file = edit.dataDir + "/Resources/LevelData/leveldata7.txt";
  ASSERT_TRUE(std::filesystem::exists(file));
  EXPECT_FALSE(std::filesystem::exists(file + ".tmp"));
  const json saved = ReadJson(file);
  ASSERT_TRUE(saved.is_object());
  // One obstacle added and one removed leave three, ordered by distance: 30, 35 and 80.
  ASSERT_EQ(saved["obstacles"].size(), 3u);
  EXPECT_EQ(saved["obstacles"][2]["obstacleType"], 2);
  EXPECT_NEAR(saved["obstacles"][0]["pathDistance"].get<float>(), 30.0f, 0.3f);

  const auto edited = Obstacles(ReadJson(dir + "/editor.json.dump"));
  ASSERT_EQ(edited.size(), 3u);
  ExpectAt(edited[0], -2.0f, 1.0f, 30.0f, 0.3f);

  // Passing the editor run's data folder is what lets this run find the saved level 7.
  const auto play = scenario::RunApp(
      "editor_play", "--level 7 --frames 30 --dump '" + dir + "/play.json'", edit.dataDir);
  ASSERT_EQ(play.exitStatus, 0);
  const auto placed = Obstacles(ReadJson(dir + "/play.json"));
  ASSERT_EQ(placed.size(), 3u);
  std::vector<std::string> names;
  for (const json& o : placed) names.push_back(o["name"]);
  EXPECT_EQ(names, (std::vector<std::string>{"Obstacle", "ObstacleCube", "ObstacleSphere"}));
  ExpectAt(placed[0], -2.0f, 1.0f, 30.0f, 0.3f);
  // The script never touches this cube, so it gets a far tighter tolerance than the two obstacles
  // placed by pixel.
  ExpectAt(placed[1], 4.0f, 1.5f, 35.0f, 1e-3f);
  ExpectAt(placed[2], 0.0f, 1.0f, 80.0f, 0.3f);
}

}  // namespace
