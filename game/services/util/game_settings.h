#pragma once
#include <optional>
#include <string_view>

#include "game/services/persistence/record_json.h"

// The settings asset, loaded from a text resource such as "Settings/GameSettings".
struct GameSettings {
  float levelSpeed = 0.1f;

  // nullopt (logged) for a missing or malformed resource.
  static std::optional<GameSettings> Load(std::string_view resourcePath);
};

template <>
struct RecordTraits<GameSettings> {
  static void Describe(RecordSchema<GameSettings>& s) {
    s.Field("levelSpeed", &GameSettings::levelSpeed);
  }
};
