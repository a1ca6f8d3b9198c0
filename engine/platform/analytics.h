#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine::platform {

// Level reports as JSON Lines in "<data dir>/analytics.jsonl", one object per report:
//   {"event":"level_start","level":"3","frame":0,"time":0}
//   {"event":"level_end","level":"3","success":true,"score":12,"frame":812,"time":13.5}
// Keys come in a fixed order and the only clock values are the frame number and the game
// time, so two runs with the same input write the same file. Each line is flushed as it is
// written. A folder or file that cannot be written is logged once; reports are then
// dropped and play goes on.
class Analytics {
 public:
  // Where reports go from now on (the folder is created). False when the file cannot be
  // opened (logged). Reports made before any Initialize go to
  // Application::persistentDataPath().
  static bool Initialize(const std::string& dataDir);
  static void Shutdown();
  static std::string filePath();

  // `fields` (an object, may be empty) is written under "fields"; anything else is logged
  // and left out.
  static void LevelStart(std::string_view level,
                         const nlohmann::json& fields = nlohmann::json::object());
  static void LevelEnd(std::string_view level, std::int64_t score, bool success,
                       const nlohmann::json& fields = nlohmann::json::object());
};

// Game time as the shortest decimal that reads back as the same 32-bit float, so traces do
// not carry double-rounding noise (0.1f would otherwise print as 0.10000000149011612).
nlohmann::json FloatJson(float value);

}  // namespace engine::platform
