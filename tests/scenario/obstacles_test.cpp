/*
 * Runs the app for a fixed number of frames with a fixed seed, has it dump its object tree as
 * JSON, and checks which objects the tree holds and where they sit. Each test first requires a
 * zero exit status, then parses the dump and filters its nodes by component or name, mostly
 * comparing counts. The first test runs the app twice, the second time on a data folder with a
 * damaged level file, and also reads that run's trace and text output.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "tests/scenario/app_run.h"

using nlohmann::json;
using scenario::RunApp;

namespace {

// Parsing with exceptions off turns a missing or malformed file into a discarded value instead of
// a throw, so callers can detect it with is_object().
json ReadJson(const std::string& path) {
  std::ifstream in(path);
  return json::parse(in, nullptr, false);
}

// A file that cannot be opened reads as an empty string, so a check that counts lines in it sees
// zero.
std::string ReadText(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The node must carry a "components" key: operator[] on a const json does not insert a missing
// one, and reading it would be undefined.
bool HasComponent(const json& node, const std::string& type) {
  for (const auto& c : node["components"]) {
    if (c == type) return true;
  }
  return false;
}

// Every node of the dumped tree, parents before children.
void Walk(const json& node, const std::function<void(const json&)>& fn) {
  fn(node);
  for (const auto& child : node["children"]) Walk(child, fn);
}
// Matches are copied out with their whole subtree, in parent-first order. The walk goes on below a
// match, so nested matches are returned as well.
std::vector<json> Nodes(const json& tree, const std::function<bool(const json&)>& keep) {
  std::vector<json> out;
  for (const auto& root : tree["roots"]) {
    Walk(root, [&](const json& n) {
      if (keep(n)) out.push_back(n);
    });
  }
  return out;
}

// The ASSERT leaves only this helper, not the calling test; it keeps the reads below from touching
// a missing key.
void ExpectLocal(const json& node, float x, float y, float z) {
  ASSERT_TRUE(node.contains("localPosition"));
  EXPECT_NEAR(node["localPosition"][0].get<float>(), x, 1e-4f) << node["name"];
  EXPECT_NEAR(node["localPosition"][1].get<float>(), y, 1e-4f) << node["name"];
  EXPECT_NEAR(node["localPosition"][2].get<float>(), z, 1e-4f) << node["name"];
}

// Level 1 places the obstacles of its shipped level data file, laid out by shape; a broken
// file in the data folder costs the obstacles and one log line, nothing else.
TEST(ScenarioObstacles, LevelOneHasItsObstaclesAndABrokenFileOnlyLosesThem) {
  const std::string dir = scenario::TempDir("obstacles_dump");
  const auto run =
      RunApp("obstacles_level1", "--level 1 --frames 120 --seed 1 --dump '" + dir + "/tree.json'");
  ASSERT_EQ(run.exitStatus, 0);
  const json tree = ReadJson(dir + "/tree.json");
  ASSERT_TRUE(tree.is_object());
  const auto obstacles =
      Nodes(tree, [](const json& n) { return HasComponent(n, "ObstacleViewController"); });
  ASSERT_EQ(obstacles.size(), 6u);
  int walls = 0, cubes = 0, spheres = 0;
  for (const json& o : obstacles) {
    const std::string name = o["name"];
    if (name == "Obstacle") {
      ++walls;
      // Nine pieces in a 3 by 3 grid, 1.01 apart in x and y. Indices 0, 4 and 8 are the diagonal:
      // y goes -0.5, 0.51, 1.52. The count is asserted first because the indexing below relies on
      // it.
      ASSERT_EQ(o["children"].size(), 9u);
      ExpectLocal(o["children"][0], -1.01f, -0.5f, 0.0f);
      ExpectLocal(o["children"][4], 0.0f, 0.51f, 0.0f);
      ExpectLocal(o["children"][8], 1.01f, 1.52f, 0.0f);
    } else if (name == "ObstacleCube") {
      ++cubes;
      // Eight pieces, two per axis, with z changing fastest: index 1 differs from the first corner
      // only in z, while index 6 is the far side in x and y with z back at 0.
      ASSERT_EQ(o["children"].size(), 8u);
      ExpectLocal(o["children"][1], -1.01f, -0.5f, 1.01f);
      ExpectLocal(o["children"][6], 0.0f, 0.51f, 0.0f);
    } else if (name == "ObstacleSphere") {
      ++spheres;
      ASSERT_EQ(o["children"].size(), 2u);
      ExpectLocal(o["children"][1], 0.0f, 4.0f, 4.0f);
    }
    EXPECT_EQ(o["layer"], "Obstacle") << name;
  }
  // These add up to the six asserted above, so an obstacle with an unexpected name makes one of
  // the three counts fall short.
  EXPECT_EQ(walls, 3);
  EXPECT_EQ(cubes, 2);
  EXPECT_EQ(spheres, 1);
  EXPECT_EQ(
      Nodes(tree, [](const json& n) { return HasComponent(n, "EndboardPieceViewController"); })
          .size(),
      5u);
  EXPECT_EQ(Nodes(tree, [](const json& n) { return HasComponent(n, "BoxViewController"); }).size(),
            1u);
  EXPECT_EQ(
      Nodes(tree, [](const json& n) { return HasComponent(n, "PickUpViewController"); }).size(),
      1u);

  const std::string data = scenario::TempDir("obstacles_broken") + "/data";
  std::filesystem::create_directories(data + "/Resources/LevelData");
  // The JSON stops in the middle of a value. The stream is a temporary, closed at the end of this
  // statement, so the text is on disk before the app starts.
  std::ofstream(data + "/Resources/LevelData/leveldata1.txt")
      << R"({"puddles":[],"obstacles":[{"scale":)";
  const auto broken =
      RunApp("obstacles_broken_run",
             "--level 1 --frames 120 --seed 1 --dump '" + dir + "/broken.json'", data);
  ASSERT_EQ(broken.exitStatus, 0);
  const json without = ReadJson(dir + "/broken.json");
  EXPECT_TRUE(Nodes(without, [](const json& n) {
                return HasComponent(n, "ObstacleViewController");
              }).empty());
  EXPECT_EQ(
      Nodes(without, [](const json& n) { return HasComponent(n, "PlayerViewController"); }).size(),
      1u);
  EXPECT_EQ(Nodes(without, [](const json& n) { return HasComponent(n, "EndboardViewController"); })
                .size(),
            1u);
  ASSERT_FALSE(broken.trace.empty());
  // This run gets neither input nor autoplay, so it should still be waiting at the start on its
  // last frame.
  EXPECT_EQ(broken.trace.back()["state"], "START");
  // The folder name ends in the run name given to RunApp above; change both together, or the log
  // reads as empty and the count below fails.
  const auto out = std::filesystem::temp_directory_path() /
                   ("rs_scenario_" + std::to_string(::getpid()) + "_obstacles_broken_run") /
                   "out.txt";
  std::istringstream log(ReadText(out.string()));
  int lines = 0;
  for (std::string line; std::getline(log, line);) {
    if (line.find("leveldata1.txt") != std::string::npos) ++lines;
  }
  EXPECT_EQ(lines, 1);
}

// The blade of the Pickups scene comes down through the crate: two halves instead.
TEST(ScenarioObstacles, PickupsSceneShowsEveryElementAndCutsTheCrate) {
  const std::string dir = scenario::TempDir("pickups_dump");
  const auto run =
      RunApp("pickups", "--scene Pickups --frames 130 --seed 1 --dump '" + dir + "/tree.json'");
  ASSERT_EQ(run.exitStatus, 0);
  const json tree = ReadJson(dir + "/tree.json");
  // Exact name match, so "Crate" does not count "Crate_A" or "Crate_B".
  auto named = [&](const std::string& name) {
    return Nodes(tree, [&](const json& n) { return n["name"] == name; }).size();
  };
  EXPECT_EQ(named("Crate"), 0u);
  EXPECT_EQ(named("Crate_A"), 1u);
  EXPECT_EQ(named("Crate_B"), 1u);
  for (const char* type :
       {"BoxViewController", "CubeViewController", "PickUpViewController",
        "ThunderboltViewController", "ParticleViewController", "EndboardViewController",
        "PowerLenseViewController", "SpeedUpViewController", "VLBlade"}) {
    // Exactly one of each: a duplicate fails just as a missing element does, and the message names
    // the type.
    EXPECT_EQ(Nodes(tree, [&](const json& n) { return HasComponent(n, type); }).size(), 1u) << type;
  }
  EXPECT_EQ(
      Nodes(tree, [](const json& n) { return HasComponent(n, "EndboardPieceViewController"); })
          .size(),
      5u);
}

}  // namespace
