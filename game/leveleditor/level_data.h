#pragma once
#include <vector>

#include "game/leveleditor/obstacle_data.h"
#include "game/leveleditor/puddle_data.h"
#include "game/services/persistence/record_json.h"

// A level's placed elements, in the order of the level's containers. Written by the
// authoring tools as "LevelData/leveldata<N>" and read back by the level factory.
class LevelData {
 public:
  std::vector<PuddleData> puddles;
  std::vector<ObstacleData> obstacles;
};

template <>
struct RecordTraits<LevelData> {
  static void Describe(RecordSchema<LevelData>& s) {
    s.Field("puddles", &LevelData::puddles).Field("obstacles", &LevelData::obstacles);
  }
};
