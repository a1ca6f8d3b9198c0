// The Animation scene driven by keys through the app: running, a boost with the cannon, a
// shot, the attraction field, a win pose, and stopping.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <string>

#include "app_run.h"

namespace {
using nlohmann::json;

// Searches depth first, testing the node itself before its descendants, so the first match in tree
// order wins when names repeat. The result points into the given JSON and is valid only while that
// lives; null means no match.
const json* Find(const json& node, const std::string& name) {
  if (node.contains("name") && node["name"] == name) return &node;
  // The top of the dump lists its objects under "roots", the objects theirs under "children"; one
  // loop serves both.
  for (const char* key : {"roots", "children"}) {
    if (!node.contains(key)) continue;
    for (const json& c : node[key]) {
      if (const json* f = Find(c, name)) return f;
    }
  }
  return nullptr;
}

// The name must be watched and present in that frame, as const indexing cannot supply a missing
// entry.
double Z(const json& line, const char* name) {
  return line["watch"][name]["pos"][2].get<double>();
}

// The point is (-2.5, 1.5, 0): a box at (-2.5, 0.5, 0) is 1 away.
double DistanceToFieldPoint(const json& line) {
  const json& p = line["watch"]["Pickable2"]["pos"];
  const double dx = p[0].get<double>() + 2.5, dy = p[1].get<double>() - 1.5,
               dz = p[2].get<double>();
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(AnimationScene, KeysDriveTheRunnerTheBoostTheFieldAndTheStates) {
  // RunApp wipes the folder named after its run, so the key script sits in a differently named
  // one; sharing the name would delete it before the app starts.
  const std::string dir = scenario::TempDir("animation_scene_files");
  const std::string keys = scenario::WriteFile(dir, "keys.json", R"([
    {"frame": 5, "type": "key", "key": "r"},
    {"frame": 40, "type": "key", "key": "b"},
    {"frame": 70, "type": "key", "key": "f"},
    {"frame": 80, "type": "key", "key": "n"},
    {"frame": 90, "type": "key", "key": "g"},
    {"frame": 100, "type": "key", "key": "6"},
    {"frame": 130, "type": "key", "key": "r"}])");
  const auto run = scenario::RunApp(
      "animation_scene",
      "--scene Animation --seed 4 --frames 160 --watch Runner,Cannon,Pickable2,Nowhere --input '" +
          keys + "' --dump '" + dir + "/tree.json' --screenshot '" + dir + "/end.png'");
  ASSERT_EQ(run.exitStatus, 0);
  ASSERT_EQ(run.trace.size(), 160u);
  // Frames count from 1: frame 160 is trace[159].
  auto at = [&](int frame) -> const json& {
    return run.trace[static_cast<std::size_t>(frame - 1)];
  };
  EXPECT_EQ(at(1)["scene"], "Animation");
  EXPECT_TRUE(at(1)["watch"]["Nowhere"].is_null());

  // R: the runner sets off along +z; R again stops it.
  EXPECT_EQ(Z(at(4), "Runner"), 0.0);
  EXPECT_GT(Z(at(60), "Runner"), Z(at(20), "Runner") + 1.0);
  // The stop key comes at frame 130; from five frames later the position must hold exactly.
  EXPECT_EQ(Z(at(160), "Runner"), Z(at(135), "Runner"));
  EXPECT_GT(Z(at(135), "Runner"), 4.0);

  // B brings the cannon out; N puts it away.
  EXPECT_FALSE(at(39)["watch"]["Cannon"]["active"].get<bool>());
  EXPECT_TRUE(at(41)["watch"]["Cannon"]["active"].get<bool>());
  EXPECT_TRUE(at(79)["watch"]["Cannon"]["active"].get<bool>());
  EXPECT_FALSE(at(81)["watch"]["Cannon"]["active"].get<bool>());

  // G: the field pulls the tagged box toward the point above it.
  EXPECT_LT(DistanceToFieldPoint(at(89)) - DistanceToFieldPoint(at(90)), 1e-3);
  // The key falls on frame 90, so that frame is the baseline: hardly any approach before it, more
  // than 0.3 closer 40 frames on.
  EXPECT_LT(DistanceToFieldPoint(at(130)), DistanceToFieldPoint(at(90)) - 0.3);

  // The body is posed: the bones are not at their rest angles.
  std::ifstream in(dir + "/tree.json");
  const json tree = json::parse(in, nullptr, false);
  ASSERT_FALSE(tree.is_discarded());
  const json* avatar = Find(tree, "Avatar");
  ASSERT_NE(avatar, nullptr);
  EXPECT_NE(
      std::find(avatar->at("components").begin(), avatar->at("components").end(), "IkController"),
      avatar->at("components").end());
  int turned = 0;
  for (const char* bone :
       {"Spine", "UpperArmL", "UpperArmR", "LowerArmL", "LowerArmR", "UpperLegL"}) {
    const json* b = Find(*avatar, bone);
    ASSERT_NE(b, nullptr) << bone;
    double sum = 0;
    for (const json& e : b->at("localEulerAngles")) {
      // Folds an angle to its distance from zero: 350 gives 10, and so does -10. The axes are
      // summed, and a bone more than 3 degrees off in total counts as turned.
      const double a = std::fmod(std::abs(e.get<double>()), 360.0);
      sum += std::min(a, 360.0 - a);
    }
    if (sum > 3.0) ++turned;
  }
  EXPECT_GE(turned, 4);
  EXPECT_FALSE(ReadBytes(dir + "/end.png").empty());
}

TEST(AnimationScene, TheCharacterMovesBetweenTwoScreenshotsASecondApart) {
  const std::string dir = scenario::TempDir("animation_shots");
  const auto a =
      scenario::RunApp("animation_shot_a",
                       "--scene Animation --seed 2 --frames 30 --screenshot '" + dir + "/a.png'");
  const auto b =
      scenario::RunApp("animation_shot_b",
                       "--scene Animation --seed 2 --frames 90 --screenshot '" + dir + "/b.png'");
  ASSERT_EQ(a.exitStatus, 0);
  ASSERT_EQ(b.exitStatus, 0);
  const std::string pa = ReadBytes(dir + "/a.png"), pb = ReadBytes(dir + "/b.png");
  // A missing file reads as an empty string, which would differ from a real picture and let the
  // last check pass.
  ASSERT_GT(pa.size(), 1000u);
  ASSERT_GT(pb.size(), 1000u);
  EXPECT_NE(pa, pb);
}

}  // namespace
