/*
 * Adds two number entries to the debug options panel that read and write the running game's data.
 * Each callback keeps its own copy of the data provider and calls it again on every use, so the
 * entries follow a game that starts or ends after registration.
 */
#include "game/debug/devtools/game_debug_options.h"

#include "engine/debug/debug_options.h"
#include "game/session/data/config_data.h"
#include "game/session/data/game_data.h"
#include "game/session/data/player_data.h"
#include "game/session/data/session_data.h"
#include "game/session/main.h"

// The level is set before the state becomes END, so code reacting to the end already finds the new
// level.
void GameDebugOptions::SetLevel(GameData& data, int level) {
  if (data.playerData()) data.playerData()->setLevel(level);
  if (data.sessionData()) data.sessionData()->setState(SessionState::END);
}

void GameDebugOptions::SetSensitivity(GameData& data, float value) {
  if (data.configData()) data.configData()->sensitivity = value;
}

void GameDebugOptions::Register(std::function<GameData*()> data) {
  if (!data) {
    // Main is looked up when an option is used, so registration may come before its instance
    // exists.
    data = [] { return Main::Instance() ? &Main::Instance()->GetGameData() : nullptr; };
  }
  using engine::DebugOptions;
  // The level has no bounds here, and the panel's double is truncated: 3.9 sets level 3.
  DebugOptions::Add(DebugOptions::Number(
      "SetLevel", "Player", DebugOptions::Kind::Int, std::nullopt, std::nullopt,
      [data] {
        GameData* d = data();
        return d && d->playerData() ? static_cast<double>(d->playerData()->level()) : 0.0;
      },
      [data](double v) {
        if (GameData* d = data()) SetLevel(*d, static_cast<int>(v));
      }));
  DebugOptions::Add(DebugOptions::Number(
      "SetSensitivity", "Input", DebugOptions::Kind::Float, 1.0, 2.0,
      [data] {
        GameData* d = data();
        return d && d->configData() ? static_cast<double>(d->configData()->sensitivity) : 0.0;
      },
      [data](double v) {
        if (GameData* d = data()) SetSensitivity(*d, static_cast<float>(v));
      }));
}
