/*
 * Loads the settings record from a text resource through RecordJson. A parse that is not clean
 * gives nullopt, so a partly filled record never reaches the caller.
 */
#include "game/services/util/game_settings.h"

#include "engine/core/log.h"
#include "engine/resources/resources.h"

std::optional<GameSettings> GameSettings::Load(std::string_view resourcePath) {
  const auto text = engine::Resources::LoadText(resourcePath);
  if (!text) return std::nullopt;
  GameSettings settings;
  if (!RecordJson::FromJson(*text, settings).clean()) {
    engine::Log::Error("GameSettings: \"" + std::string(resourcePath) +
                       "\" is not a settings record");
    return std::nullopt;
  }
  return settings;
}
