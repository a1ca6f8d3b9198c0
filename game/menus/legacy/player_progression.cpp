/*
 * Reads and writes player statistics in the device store, turning each data type into a key, and
 * deals out random indices. Awake fills both lists. The key list must be filled before any
 * statistic is used, whereas the index list refills itself when it runs out.
 */
#include "game/menus/legacy/player_progression.h"

#include "engine/math/random.h"
#include "engine/storage/device_store.h"

namespace {

// The key of a data type, or null when the type is outside the key list.
const std::string* KeyOf(PlayerDataType dataType) {
  // The enum value is the index into the key list. TotalValues (8) falls just past the eight keys
  // and gives null, as does every type while the list is still empty.
  const int index = static_cast<int>(dataType);
  if (index < 0 || index >= static_cast<int>(PlayerProgression::playerDataStorageKey.size())) {
    return nullptr;
  }
  return &PlayerProgression::playerDataStorageKey[static_cast<std::size_t>(index)];
}

}  // namespace

void PlayerProgression::Awake() {
  PopulateStorageKeys();
  PopulateRandomIndexList();
}

void PlayerProgression::PopulateStorageKeys() {
  // The order must follow the values of PlayerDataType, or data would be stored under another
  // type's key.
  playerDataStorageKey = {"FirstPlay",    "MusicVol",         "SFXVol",     "HighestScore",
                          "HighestLevel", "LevelPerformance", "LevelScore", "LevelScoreIncrement"};
}

void PlayerProgression::PopulateRandomIndexList() {
  randomIndexList.clear();
  for (int i = 0; i < 12; ++i) randomIndexList.push_back(i);
}

// Twelve draws from a full list give each of 0 to 11 once in random order; the thirteenth refills
// the list and begins a new round.
int PlayerProgression::GetRandomIndex() {
  if (randomIndexList.empty()) PopulateRandomIndexList();
  const int i = engine::Random::Global().Range(0, static_cast<int>(randomIndexList.size()));
  const int value = randomIndexList[static_cast<std::size_t>(i)];
  randomIndexList.erase(randomIndexList.begin() + i);
  return value;
}

int PlayerProgression::GetPlayerProgressData(PlayerDataType dataType) {
  const std::string* key = KeyOf(dataType);
  // A type without a key gives -1, while a key with nothing stored gives 0.
  return key ? engine::DeviceStore::GetInt(*key, 0) : -1;
}

std::string PlayerProgression::GetPlayerProgressDataString(PlayerDataType dataType) {
  const std::string* key = KeyOf(dataType);
  return key ? engine::DeviceStore::GetString(*key, "") : std::string();
}

std::string PlayerProgression::GetPlayerLevelData(PlayerDataType dataType, int level) {
  const std::string* key = KeyOf(dataType);
  // The level is appended to the key, so LevelScore at level 3 is stored under "LevelScore3".
  return key ? engine::DeviceStore::GetString(*key + std::to_string(level), "") : std::string();
}

void PlayerProgression::SavePlayerProgressData(PlayerDataType dataType, int data) {
  // A type without a key is dropped silently; the caller gets no sign that nothing was saved.
  if (const std::string* key = KeyOf(dataType)) engine::DeviceStore::SetInt(*key, data);
}

void PlayerProgression::SavePlayerProgressData(PlayerDataType dataType, const std::string& data) {
  if (const std::string* key = KeyOf(dataType)) engine::DeviceStore::SetString(*key, data);
}

void PlayerProgression::SavePlayerLevelData(PlayerDataType dataType, int level,
                                            const std::string& data) {
  if (const std::string* key = KeyOf(dataType)) {
    engine::DeviceStore::SetString(*key + std::to_string(level), data);
  }
}
