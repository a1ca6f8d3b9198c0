#pragma once
#include <any>
#include <map>
#include <string>
#include <string_view>

// A versioned envelope of named values. The saved game does not use it.
class SaveData {
 public:
  SaveData(std::string version, std::string saveDate, std::string createDate);

  std::string version;
  std::string createDate;
  std::string saveDate;
  std::map<std::string, std::any, std::less<>> data;

  // False (logged) when the key is present already; the first value stays.
  bool AddData(const std::string& key, std::any value);
  // The value under key, or nullptr.
  const std::any* GetData(std::string_view key) const;
};
