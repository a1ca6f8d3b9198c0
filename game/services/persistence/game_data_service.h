#pragma once
#include <memory>
#include <optional>
#include <string>

#include "engine/resources/resources.h"
#include "game/services/core/i_service.h"
#include "game/services/persistence/record_json.h"
#include "game/session/data/game_data.h"

class SaveData;

// Builds the game's root record from the stored player record and stores that record again.
//   std::unique_ptr<GameData> data = ServiceLocator::GetService<GameDataService>().LoadGame();
//   ServiceLocator::GetService<GameDataService>().SaveGame(*data);
class GameDataService : public IService {
 public:
  static constexpr const char* SAVE_GAME_KEY = "save_game";
  // Where an unreadable stored record is kept ("save_game_corrupt", then numbered), so the
  // new record written over "save_game" loses nothing.
  static constexpr const char* CORRUPT_SAVE_GAME_KEY = "save_game_corrupt";
  // A record is a few hundred bytes; a stored text past this is not read (it is kept aside as
  // an unreadable one), so a damaged store cannot make the start parse megabytes.
  static constexpr std::size_t kMaxRecordBytes = 1u << 20;

  void OnInit() override;
  void OnDestroy() override {}

  // A new GameData: default ConfigData and the stored or a new PlayerData; no session record.
  // A stored value that is not a player record (not a text, not JSON, or not an object) is
  // logged, kept as it is under the corrupt key and replaced by a new player (so is one longer
  // than kMaxRecordBytes); one with members of
  // the wrong type keeps the members that fit, and its text is kept under the corrupt key as well.
  std::unique_ptr<GameData> LoadGame();
  // Stores data.playerData under "save_game" (not flushed; the store commits every write).
  void SaveGame(const GameData& data);

  // The creation date of saveData; always nullopt, as nothing assigns it.
  std::optional<std::string> GetSaveCreateDate() const;

 private:
  template <JsonRecordType T>
  std::optional<T> LoadTextAsset(const std::string& path) const {
    const auto text = engine::Resources::LoadText(path);
    if (!text) return std::nullopt;
    T record{};
    if (!RecordJson::FromJson(*text, record).isRecord()) return std::nullopt;
    return record;
  }
  // Copies the stored record, whatever its stored type, to the first corrupt key that is free
  // or already holds the same value; returns that key.
  std::string KeepCorruptRecord();
  // Levels and counts outside their range (a hand-edited or damaged store) are clamped, each
  // with an error line, so the game never plays or writes back a value it cannot hold.
  void ClampToRange(PlayerData& player);

  SaveData* saveData = nullptr;
};
