#pragma once
#include <cstdint>
#include <optional>

#include "game/leveleditor/level_data.h"

#include "game/session/i_controller.h"

class GameData;

// Builds the session's level (template, player, enemies, finish line), records where it
// starts and how long it is, and reports the player's progress every playable frame.
class LevelController : public IController {
 public:
  explicit LevelController(GameData& gameData);

  // Progress = (player z - start z) / level length while the session is playable.
  void Execute() override;
  void Destroy() override {}

  // Places a character on every spawn point: the player on child 0, enemies on the rest
  // (the last one is the main enemy).
  void SpawnCharacters();
  void SpawnFinishLine();

  // The template that serves `level`: the level itself up to maxLevelCount, then cycling
  // through the templates after the tutorials.
  static std::int32_t TemplateNumber(std::int32_t level, std::int32_t maxLevelCount,
                                     std::int32_t tutorialLevelCount);

  GameData* gameData = nullptr;
  std::int32_t maxLevelCount = 0;
  std::int32_t tutorialLevelCount = 0;
  std::uint32_t groundLayerMask = 0;

 private:
  // The level's data file, placed with the level; SessionData::levelData points at it.
  std::optional<LevelData> levelData_;
};
