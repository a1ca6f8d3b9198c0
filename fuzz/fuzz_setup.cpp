#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/storage/device_store.h"
#include "fuzz/fuzz_entries.h"
#include "game/session/boot/game_boot.h"

namespace fuzz {

void Setup(const std::string& contentDir) {
  static bool done = false;
  if (done) return;
  done = true;
  namespace fs = std::filesystem;
  engine::Log::SetConsoleEnabled(false);
  engine::Application::setContentPath(contentDir);
  const fs::path data = fs::temp_directory_path() / ("rs_fuzz_" + std::to_string(::getpid()));
  fs::remove_all(data);
  fs::create_directories(data / "Resources" / "LevelData");
  engine::Application::setPersistentDataPath(data.string());
  // The store lives in memory (its folder cannot be made: a file has that name): the record
  // reader is under test, and a run of millions of inputs should not sync a file each.
  std::ofstream(data / "not-a-folder") << "";
  engine::DeviceStore::Open((data / "not-a-folder" / "store.db").string());
  static const fs::path scratch = data;
  std::atexit([] {
    std::error_code ec;
    fs::remove_all(scratch, ec);
  });
  GameBoot::RegisterAllComponents();
}

const std::vector<Target>& Targets() {
  static const std::vector<Target> targets = {
      {"player_record", PlayerRecord, {}, ".json"},
      {"level_data", LevelData, {"LevelData"}, ".txt"},
      {"template",
       Template,
       {"Prefabs", "Levels", "Scenes", "UI", "Effects"},
       ".json",
       {"Scenes/Game.json", "Scenes/Legacy.json"}},
      {"input_script", InputScript, {}, ".json"},
      {"command_line", CommandLine, {}, ""},
  };
  return targets;
}

}  // namespace fuzz
