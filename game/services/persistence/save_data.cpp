/*
 * Builds the envelope and gives keyed access to its values.
 */
#include "game/services/persistence/save_data.h"

#include "game/services/core/dbg.h"

SaveData::SaveData(std::string version, std::string saveDate, std::string createDate)
    : version(std::move(version)),
      createDate(std::move(createDate)),
      saveDate(std::move(saveDate)) {}

bool SaveData::AddData(const std::string& key, std::any value) {
  // emplace leaves an existing entry untouched and reports that through the false `second`.
  if (!data.emplace(key, std::move(value)).second) {
    Dbg::LogError(this, "AddData: the key \"" + key + "\" is present already");
    return false;
  }
  return true;
}

// The pointer leads into the map, so it dangles once that entry is erased.
const std::any* SaveData::GetData(std::string_view key) const {
  const auto it = data.find(key);
  return it == data.end() ? nullptr : &it->second;
}
