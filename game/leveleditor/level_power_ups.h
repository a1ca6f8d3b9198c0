#pragma once
#include <cstdint>
#include <vector>

#include "game/leveleditor/level_data_enums.h"
#include "game/services/persistence/record_json.h"

// Per level, the kinds of box to place and, index for index, the range of positions for each.
// An authoring record: nothing in the game reads it.
struct LevelPowerUps {
  std::int32_t levelNo = 0;
  std::vector<BoxType> boxes;
  std::vector<float> minPos;
  std::vector<float> maxPos;
};

template <>
struct RecordTraits<LevelPowerUps> {
  static void Describe(RecordSchema<LevelPowerUps>& s) {
    s.Field("levelNo", &LevelPowerUps::levelNo)
        .Field("boxes", &LevelPowerUps::boxes)
        .Field("minPos", &LevelPowerUps::minPos)
        .Field("maxPos", &LevelPowerUps::maxPos);
  }
};
