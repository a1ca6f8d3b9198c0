#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/log.h"
#include "game/services/persistence/i_file_service.h"
#include "game/services/persistence/record_json.h"

// Writes records as JSON text files into the level folder of the application's data folder
// ("<data>/Resources/LevelData/<key>.txt") and reads them back as the text resource
// "LevelData/<key>": the data folder's file when there is one, else the shipped content's.
//   fileService.SaveDataToFile(levelData, "leveldata1");
//
// The key becomes a file name, so it must be a plain name: letters, digits, '_', '-' and
// inner '.', no separators and no "..". Any other key is refused with a logged error, so no
// key can reach outside the level folder.
class FileService : public IFileService {
 public:
  void OnInit() override { basePath = "LevelData/"; }
  void OnDestroy() override {}

  // False (logged) when the key is refused or the file could not be written. The file is
  // replaced whole: a failed write leaves the previous content.
  template <class V>
  bool SaveDataToFile(const V& val, std::string_view key) {
    const auto path = LevelFilePath(key);
    if (!path) return false;
    if (!WriteWhole(*path, RecordJson::ToJson(val))) return false;
    engine::Log::Info("file saved : " + path->string());
    return true;
  }

  // The record in "LevelData/<key>"; nullopt, with one logged line naming the file and the
  // fault, for a refused key, a missing or unreadable file, a text that is not such a record
  // or a member whose value does not fit it.
  template <JsonRecordType T>
  std::optional<T> LoadDataFromFile(std::string_view key) const {
    if (!IsPlainKey(key)) {
      LogRefusedKey(key);
      return std::nullopt;
    }
    const std::string resourcePath = basePath + std::string(key);
    engine::Log::Info("path : " + resourcePath);
    const auto file = FindLevelFile(key);
    if (!file) {
      engine::Log::Error("FileService: no level file \"" + resourcePath + "\"");
      return std::nullopt;
    }
    const auto text = ReadWhole(*file);
    if (!text) return std::nullopt;
    T record{};
    const RecordReadResult read = RecordJson::FromJson(*text, record);
    if (!read.isRecord()) {
      engine::Log::Error("FileService: \"" + file->string() +
                         "\" is not a record: " + (read.error.empty() ? "null" : read.error));
      return std::nullopt;
    }
    if (!read.mismatched.empty()) {
      engine::Log::Error("FileService: \"" + file->string() +
                         "\" has a bad value: " + read.mismatched.front());
      return std::nullopt;
    }
    return record;
  }

  // Files past this are refused unread: a level's thousand elements take well under a
  // megabyte, even indented.
  static constexpr std::uintmax_t kMaxFileBytes = 8u << 20;

  static bool IsPlainKey(std::string_view key);
  // The file SaveDataToFile writes for a key; nullopt (logged) for a refused key.
  static std::optional<std::filesystem::path> LevelFilePath(std::string_view key);
  // The file LoadDataFromFile reads for a key: the data folder's, else the shipped one;
  // nullopt (not logged) when neither exists or the key is refused.
  static std::optional<std::filesystem::path> FindLevelFile(std::string_view key);

  const std::string& getBasePath() const { return basePath; }

 private:
  static void LogRefusedKey(std::string_view key);
  static bool WriteWhole(const std::filesystem::path& path, const std::string& text);
  static std::optional<std::string> ReadWhole(const std::filesystem::path& path);

  std::string basePath;
};
