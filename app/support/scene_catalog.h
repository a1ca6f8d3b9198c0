#pragma once
#include <string>
#include <vector>

namespace app {

// The content scenes: every "<name>.json" under <content>/Resources/Scenes, sorted by name.
std::vector<std::string> SceneNames();

// Empty when `name` is a scene whose file parses as JSON; otherwise one line naming the file
// and the fault (and, for an unknown name, the names there are).
std::string CheckScene(const std::string& name);

// The scene after `name` in SceneNames(), wrapping around; "Game" when there is none.
std::string NextScene(const std::string& name);

// A command line with its --scene (and --list-scenes) replaced by "--scene <scene>".
std::vector<std::string> WithScene(const std::vector<std::string>& argv, const std::string& scene);

}  // namespace app
