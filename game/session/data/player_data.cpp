#include "game/session/data/player_data.h"

#include "game/services/core/event_payload.h"
#include "game/services/core/mini_bus.h"
#include "game/session/data/game_enums.h"

std::int32_t PlayerData::NextLevel(std::int32_t level) {
  return level < kMaxLevel ? level + 1 : kMaxLevel;
}

// Each payload is built from the field read back after the store, so handlers see exactly
// what the record now holds.
void PlayerData::setLevel(std::int32_t value) {
  Level = value;
  EventPayload data;
  data.Set("level", Level);
  MiniBus::PublishGameEvent(GameEvent::UPDATE_LEVEL, &data);
}

void PlayerData::setLevelProgress(float value) {
  LevelProgress = value;
  EventPayload data;
  data.Set("progress", LevelProgress);
  data.Set("type", GameElementType::PLAYER);
  MiniBus::PublishGameEvent(GameEvent::UPDATE_PROGRESS, &data);
}

void PlayerData::setSoftCurrency(std::int32_t value) {
  SoftCurrency = value;
  EventPayload data;
  data.Set("softCurrency", SoftCurrency);
  MiniBus::PublishGameEvent(GameEvent::UPDATE_SOFTCURRENCY, &data);
}
