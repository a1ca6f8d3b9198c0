/*
 * Loads the player record from the device store into a new GameData and writes it back as JSON
 * text. LoadGame sorts the stored value by type, length and parse result, and has
 * KeepCorruptRecord copy damaged records aside, since a later SaveGame writes over the original
 * key. A record that parses passes through ClampToRange before it is handed over. Each path
 * through LoadGame returns a GameData with both config and player data.
 */
#include "game/services/persistence/game_data_service.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/storage/device_store.h"
#include "game/services/core/dbg.h"
#include "game/services/core/log_color.h"
#include "game/services/persistence/player_data_record.h"
#include "game/services/persistence/save_data.h"

void GameDataService::OnInit() {
  Dbg::Log(this, "Initialization of Game Data Service", LogColor::WHITE);
}

std::string GameDataService::KeepCorruptRecord() {
  std::string key = CORRUPT_SAVE_GAME_KEY;
  // Tries "save_game_corrupt", then "save_game_corrupt1", "save_game_corrupt2" and so on, passing
  // over keys that hold a different value. Stopping at an equal value means that loading the same
  // bad record again adds no further copy.
  for (int n = 1;
       engine::DeviceStore::HasKey(key) && !engine::DeviceStore::SameValue(key, SAVE_GAME_KEY);
       ++n) {
    key = std::string(CORRUPT_SAVE_GAME_KEY) + std::to_string(n);
  }
  engine::DeviceStore::CopyKey(SAVE_GAME_KEY, key);
  // Saved before returning, because the caller goes on to a record that may be written over
  // SAVE_GAME_KEY.
  engine::DeviceStore::Save();
  return key;
}

void GameDataService::ClampToRange(PlayerData& player) {
  // Returns the nearest bound and logs only when the value changed: a level of 0 becomes 1 and a
  // softCurrency of -5 becomes 0.
  auto clamp = [this](const char* what, std::int32_t value, std::int32_t lo, std::int32_t hi) {
    const std::int32_t kept = std::clamp(value, lo, hi);
    if (kept != value) {
      Dbg::LogError(this, std::string("the stored ") + what + " " + std::to_string(value) +
                              " is out of range; it is now " + std::to_string(kept));
    }
    return kept;
  };
  // "Level" is the backing of "level": one value, checked once.
  const std::int32_t level = clamp("level", player.Level, 1, PlayerData::kMaxLevel);
  if (level != player.Level) player.setLevel(level);
  const std::int32_t soft = clamp("softCurrency", player.softCurrency(), 0, PlayerData::kMaxCount);
  if (soft != player.softCurrency()) player.setSoftCurrency(soft);
  player.hardCurrency = clamp("hardCurrency", player.hardCurrency, 0, PlayerData::kMaxCount);
  player.highScore = clamp("highScore", player.highScore, 0, PlayerData::kMaxCount);
  const float progress = player.levelProgress();
  // NaN compares false with everything, so the test for negative values alone would let it
  // through; isfinite catches it along with the infinities. No upper limit is applied.
  if (!std::isfinite(progress) || progress < 0.0f) {
    Dbg::LogError(this, "the stored levelProgress is out of range; it is now 0");
    player.setLevelProgress(0.0f);
  }
}

std::unique_ptr<GameData> GameDataService::LoadGame() {
  auto data = std::make_unique<GameData>();
  // Set before the stored value is examined, so both return paths below carry it.
  data->setConfigData(std::make_unique<ConfigData>());

  using StoredType = engine::DeviceStore::ValueType;
  const StoredType stored = engine::DeviceStore::TypeOf(SAVE_GAME_KEY);
  // A store without the key gives None, which matches none of these branches and leads straight to
  // the new player at the end.
  if (stored != StoredType::None && stored != StoredType::Text) {
    const std::string kept = KeepCorruptRecord();
    Dbg::LogError(this, std::string("the stored player record is a ") +
                            (stored == StoredType::Int ? "whole number" : "number") +
                            ", not a text; it is kept under \"" + kept +
                            "\" and a new player starts");
  } else if (stored == StoredType::Text &&
             engine::DeviceStore::GetString(SAVE_GAME_KEY).size() > kMaxRecordBytes) {
    // The length is tested before any parsing. A text of exactly 1048576 bytes is still within the
    // limit.
    const std::string kept = KeepCorruptRecord();
    Dbg::LogError(this, "the stored player record is longer than " +
                            std::to_string(kMaxRecordBytes) + " bytes; it is kept under \"" + kept +
                            "\" and a new player starts");
  } else if (stored == StoredType::Text) {
    const std::string text = engine::DeviceStore::GetString(SAVE_GAME_KEY);
    Dbg::Log(this, "Loaded player => " + text, LogColor::DEEP_PINK);
    auto player = std::make_unique<PlayerData>();
    const RecordReadResult read = RecordJson::FromJson(text, *player);
    // Invalid text is copied aside and falls through to the new player, while a usable record
    // returns from inside its branch. A result that is neither also falls through, without a copy.
    if (read.kind == RecordReadResult::Kind::Invalid) {
      const std::string kept = KeepCorruptRecord();
      Dbg::LogError(this, "the stored player record is unreadable (" + read.error +
                              "); it is kept under \"" + kept + "\" and a new player starts");
    } else if (read.isRecord()) {
      if (!read.clean()) {
        std::string what;
        for (const std::string& m : read.mismatched) what += (what.empty() ? "" : "; ") + m;
        // Copied before the record is handed out, because the next SaveGame would write the
        // defaults over the members that could not be read.
        const std::string kept = KeepCorruptRecord();
        Dbg::LogError(this, "the stored player record has unreadable members (" + what +
                                "); they keep their defaults and the text is kept under \"" + kept +
                                "\"");
      }
      // Runs after parsing, since a value can have the right type and still be out of range.
      // Returning below keeps the new-player code from replacing this record.
      ClampToRange(*player);
      data->setPlayerData(std::move(player));
      return data;
    }
  }
  // Reached when nothing is stored or the stored value gave no record. The new player exists only
  // in memory until SaveGame is called.
  Dbg::Log(this, "Created new player", LogColor::DEEP_PINK);
  data->setPlayerData(std::make_unique<PlayerData>());
  return data;
}

void GameDataService::SaveGame(const GameData& data) {
  // Returning here leaves the record already in the store as it was.
  if (!data.playerData()) {
    Dbg::LogError(this, "SaveGame: there is no player record to save");
    return;
  }
  const std::string text = RecordJson::ToJson(*data.playerData());
  Dbg::Log(this, "Saved player => " + text, LogColor::DEEP_PINK);
  engine::DeviceStore::SetString(SAVE_GAME_KEY, text);
}

std::optional<std::string> GameDataService::GetSaveCreateDate() const {
  if (!saveData) return std::nullopt;
  return saveData->createDate;
}
