#pragma once
#include "game/services/persistence/record_json.h"
#include "game/session/data/player_data.h"

// The stored player record: the four public fields, then the three properties over the
// private values and Level. "Level" and "level" carry the same value; as "level" comes later
// in a written record, it wins on reading when the two differ.
template <>
struct RecordTraits<PlayerData> {
  static void Describe(RecordSchema<PlayerData>& s) {
    s.Field("Level", &PlayerData::Level)
        .Field("hardCurrency", &PlayerData::hardCurrency)
        .Field("highScore", &PlayerData::highScore)
        .Field("name", &PlayerData::name)
        .Property("softCurrency", &PlayerData::softCurrency, &PlayerData::setSoftCurrency)
        .Property("levelProgress", &PlayerData::levelProgress, &PlayerData::setLevelProgress)
        .Property("level", &PlayerData::level, &PlayerData::setLevel);
  }
};
