#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine::platform {

// Score boards kept on the device in "<data dir>/leaderboard.json":
//   {"<board id>": {"best": 60, "last": 42, "reports": 3}, ...}
// The file is replaced whole through a temporary file, so a crash never leaves half of it.
// A file that does not parse is moved aside to "leaderboard.json.bad" (logged) rather than
// overwritten.
class Leaderboard {
 public:
  // Where boards are kept from now on (the folder is created). Without a call they live in
  // Application::persistentDataPath().
  static void Initialize(const std::string& dataDir);
  static std::string filePath();

  // Records a score under a board id (any non-empty text) and answers through `done` with
  // the outcome, before returning; returns the same outcome.
  static bool ReportScore(std::string_view boardId, std::int64_t score,
                          const std::function<void(bool success)>& done = {});
  // The best score reported on a board, if any.
  static std::optional<std::int64_t> BestScore(std::string_view boardId);
};

}  // namespace engine::platform
