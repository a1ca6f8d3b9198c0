#pragma once
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "game/menus/legacy/legacy_enums.h"

// Player statistics in the device store under fixed keys, and a random draw without
// replacement from 0..11. The lists are class-wide and rebuilt whenever a component is made.
class PlayerProgression : public engine::Component {
 public:
  static inline std::vector<std::string> playerDataStorageKey;
  static inline std::vector<int> randomIndexList;

  static void PopulateStorageKeys();
  static void PopulateRandomIndexList();
  static int GetRandomIndex();

  static int GetPlayerProgressData(PlayerDataType dataType);
  static std::string GetPlayerProgressDataString(PlayerDataType dataType);
  static std::string GetPlayerLevelData(PlayerDataType dataType, int level);
  static void SavePlayerProgressData(PlayerDataType dataType, int data);
  static void SavePlayerProgressData(PlayerDataType dataType, const std::string& data);
  static void SavePlayerLevelData(PlayerDataType dataType, int level, const std::string& data);

  void Awake() override;
};
