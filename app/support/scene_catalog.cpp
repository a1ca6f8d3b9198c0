/*
 * Lists the JSON files in the content's scene folder and works from that list: whether a name can
 * be run, which one follows it, and which command line starts it. The folder is read anew on each
 * call, so files added during a run are seen.
 */
#include "app/support/scene_catalog.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/application.h"

namespace app {
namespace {

namespace fs = std::filesystem;

fs::path SceneFolder() {
  return fs::path(engine::Application::contentPath()) / "Resources" / "Scenes";
}

std::string OneLine(std::string text) {
  std::replace(text.begin(), text.end(), '\n', ' ');
  return text;
}

}  // namespace

std::vector<std::string> SceneNames() {
  std::vector<std::string> names;
  std::error_code ec;
  // With an error code passed in, a missing folder gives an empty loop and so an empty list, not
  // an exception.
  for (const auto& entry : fs::directory_iterator(SceneFolder(), ec)) {
    if (entry.is_regular_file(ec) && entry.path().extension() == ".json") {
      names.push_back(entry.path().stem().string());
    }
  }
  // Directory order is unspecified, and the binary search in NextScene needs sorted names.
  std::sort(names.begin(), names.end());
  return names;
}

std::string CheckScene(const std::string& name) {
  const std::vector<std::string> names = SceneNames();
  // Only names of the folder's files: a name never becomes a path of its own.
  if (std::find(names.begin(), names.end(), name) == names.end()) {
    std::string known;
    for (const std::string& n : names) known += (known.empty() ? "" : ", ") + n;
    return "--scene: no scene \"" + name + "\" in " + SceneFolder().string() +
           " (scenes: " + (known.empty() ? "none" : known) + ")";
  }
  const fs::path file = SceneFolder() / (name + ".json");
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  // Catches a file that cannot be opened; an empty one passes here and fails in the parse below.
  if (!in) return "--scene: cannot read " + file.string();
  try {
    const nlohmann::json doc = nlohmann::json::parse(text.str());
    if (!doc.is_object()) return "--scene: " + file.string() + ": the scene is not a JSON object";
  } catch (const nlohmann::json::exception& e) {
    return "--scene: " + file.string() + ": " + OneLine(e.what());
  }
  return {};
}

std::string NextScene(const std::string& name) {
  const std::vector<std::string> names = SceneNames();
  if (names.empty()) return "Game";
  // Finds the first name past the given one, which need not be in the list itself: with A, C and
  // E, B leads to C and E wraps around to A.
  auto it = std::upper_bound(names.begin(), names.end(), name.empty() ? std::string("Game") : name);
  return it == names.end() ? names.front() : *it;
}

std::vector<std::string> WithScene(const std::vector<std::string>& argv, const std::string& scene) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < argv.size(); ++i) {
    const std::string& a = argv[i];
    if (a == "--scene") {
      ++i;  // its value
      continue;
    }
    if (a.rfind("--scene=", 0) == 0 || a == "--list-scenes") continue;
    out.push_back(a);
  }
  // Something must stand in the program name's place, or --scene would be taken for it.
  if (out.empty()) out.push_back("ropeswarm");
  out.push_back("--scene");
  out.push_back(scene);
  return out;
}

}  // namespace app
