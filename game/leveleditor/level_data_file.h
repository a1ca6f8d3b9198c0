#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "game/leveleditor/level_data.h"

class FileService;

// The level data file of a level number: "LevelData/leveldata<N>", read through FileService
// (the data folder's file first, else the shipped one). Records are checked before the game
// places anything from them: a number that is not finite, out of range or not a value of its
// enumeration refuses the whole file.
class LevelDataFile {
 public:
  LevelDataFile() = delete;

  static constexpr std::size_t kMaxElements = 1000;
  static constexpr float kMaxCoordinate = 100000.0f;  // positions, angles, distances, speeds
  static constexpr float kMaxScale = 100.0f;

  static std::string Key(std::int32_t level);  // "leveldata<N>"
  static bool Exists(std::int32_t level);
  // The level's record; nullopt when there is no file (nothing logged) or when it is
  // malformed, unreadable or refused (one error line naming the file and the fault).
  static std::optional<LevelData> Load(const FileService& files, std::int32_t level);
  // Why a record cannot be placed, or nullopt when it can.
  static std::optional<std::string> Fault(const LevelData& data);
};
