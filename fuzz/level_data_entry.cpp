/*
 * Writes the input over one level's file in the data folder, loads it through LevelDataFile and,
 * when it is accepted, saves and loads it again to see that the text holds. Every call uses the
 * same path, so two calls must not overlap in one data folder.
 */
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/application.h"
#include "fuzz/entry_checks.h"
#include "fuzz/fuzz_entries.h"
#include "game/leveleditor/level_data_file.h"
#include "game/services/persistence/file_service.h"

namespace fuzz {
namespace {

constexpr int kLevel = 1;

std::filesystem::path OwnFile() {
  return std::filesystem::path(engine::Application::persistentDataPath()) / "Resources" /
         "LevelData" / (LevelDataFile::Key(kLevel) + ".txt");
}

std::string ReadBack(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

std::string LevelData(std::string_view input) {
  {
    // The inner block closes the stream, so the bytes are written out before Load opens the file.
    std::ofstream out(OwnFile(), std::ios::binary | std::ios::trunc);
    out.write(input.data(), static_cast<std::streamsize>(input.size()));
  }
  FileService files;
  files.OnInit();
  engine::LogCapture log;
  const auto first = LevelDataFile::Load(files, kLevel);
  if (auto fault = MultiLineLog(log); !fault.empty()) return fault;
  if (!first) {
    if (FirstComplaint(log).empty()) return "a refused level data file without a logged reason";
    return {};
  }
  if (auto complaint = FirstComplaint(log); !complaint.empty()) {
    return "an accepted level data file with a complaint: " + complaint;
  }

  // What a level accepts, the level tools write back and a level reads again unchanged.
  if (!files.SaveDataToFile(*first, LevelDataFile::Key(kLevel))) return "the file was not saved";
  const std::string saved = ReadBack(OwnFile());
  // Drops the lines of the first load, so a complaint reported below belongs to the second.
  log.Clear();
  const auto second = LevelDataFile::Load(files, kLevel);
  if (!second)
    return "the saved file " + saved.substr(0, 200) + " is refused: " + FirstComplaint(log);
  // Compares text rather than fields: a number or key order that comes out differently after a
  // reload counts as a change.
  if (RecordJson::ToJson(*second) != saved) return "the saved file changes when read back";
  return {};
}

}  // namespace fuzz
