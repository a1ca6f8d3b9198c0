#pragma once
#include <cstdint>
#include <optional>
#include <string>

// The player's persistent progress. Fields are plain; the three properties publish on every
// assignment, also of the current value, after storing it:
//   setLevel         -> UPDATE_LEVEL        {"level": int32}
//   setLevelProgress -> UPDATE_PROGRESS     {"progress": float, "type": GameElementType::PLAYER}
//   setSoftCurrency  -> UPDATE_SOFTCURRENCY {"softCurrency": int32}
class PlayerData {
 public:
  // Levels and counts stay far below the integer range, so that a next level or one more
  // attempt can never overflow.
  static constexpr std::int32_t kMaxLevel = 1'000'000;
  static constexpr std::int32_t kMaxCount = 1'000'000'000;

  PlayerData() = default;

  std::int32_t Level = 1;  // 1-based; assigning it directly does not notify
  std::int32_t hardCurrency = 0;
  std::int32_t highScore = 0;
  std::optional<std::string> name = "Player";  // a text, or null when there is none

  std::int32_t level() const { return Level; }
  // The level after `level`, held at kMaxLevel.
  static std::int32_t NextLevel(std::int32_t level);
  void setLevel(std::int32_t value);
  float levelProgress() const { return LevelProgress; }
  void setLevelProgress(float value);
  std::int32_t softCurrency() const { return SoftCurrency; }
  void setSoftCurrency(std::int32_t value);

 private:
  float LevelProgress = 0.0f;
  std::int32_t SoftCurrency = 0;
};
