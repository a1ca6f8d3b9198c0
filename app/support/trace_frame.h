#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/math/math.h"

namespace app {

// One line of the --trace file. The app fills frame and time; the game's trace provider
// fills the rest. Unset values are written as null.
struct TraceFrame {
  std::int64_t frame = 0;
  float time = 0.0f;                 // game time, seconds
  std::optional<float> timeScale;    // the engine's game speed; the app sets it on every line
  std::optional<std::string> state;  // session state name; null between sessions
  std::optional<int> level;
  struct Player {
    std::optional<std::string> state;
    std::optional<engine::Vec3> pos;
    std::optional<engine::Vec3> vel;
  } player;
  std::vector<int> crowds;  // clone count per character, player first
  std::optional<float> progress;
  std::optional<std::string> menu;     // name of the top menu
  std::optional<std::string> outcome;  // "win" or "lose", only on the frame it happens
  // A content scene's run: its name. Its lines then hold frame, time, scene and watch only.
  std::optional<std::string> scene;
  // The --watch object, as JSON text (see scene_probe.h); absent when nothing is watched.
  std::optional<std::string> watch;
  // Further fields, written after the standard ones in key order.
  nlohmann::json extra = nlohmann::json::object();
};

}  // namespace app
