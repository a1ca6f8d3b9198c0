#pragma once
#include "engine/math/math.h"
#include "game/services/persistence/record_json.h"
#include "game/session/data/game_enums.h"

// One puddle element of a level.
struct PuddleData {
  GameElementType puddleType = GameElementType::PLAYER;
  float pathDistance = 0.0f;  // along the course path, of the path point closest to it
  engine::Vec3 position{0.0f};
  engine::Vec3 angles{0.0f};  // world, degrees
  engine::Vec3 scale{0.0f};   // local
};

template <>
struct RecordTraits<PuddleData> {
  static void Describe(RecordSchema<PuddleData>& s) {
    s.Field("puddleType", &PuddleData::puddleType)
        .Field("pathDistance", &PuddleData::pathDistance)
        .Field("position", &PuddleData::position)
        .Field("angles", &PuddleData::angles)
        .Field("scale", &PuddleData::scale);
  }
};
