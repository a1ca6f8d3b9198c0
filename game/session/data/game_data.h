#pragma once
#include <memory>

#include "game/session/data/config_data.h"
#include "game/session/data/player_data.h"
#include "game/session/data/session_data.h"

// The one record all gameplay code shares. It owns its three parts; each is null while absent
// (all three at construction; the session record also between sessions). Replacing or
// clearing a part frees the previous one.
class GameData {
 public:
  GameData() = default;

  PlayerData* playerData() const { return playerData_.get(); }
  void setPlayerData(std::unique_ptr<PlayerData> value) { playerData_ = std::move(value); }
  SessionData* sessionData() const { return sessionData_.get(); }
  void setSessionData(std::unique_ptr<SessionData> value) { sessionData_ = std::move(value); }
  ConfigData* configData() const { return configData_.get(); }
  void setConfigData(std::unique_ptr<ConfigData> value) { configData_ = std::move(value); }

 private:
  std::unique_ptr<PlayerData> playerData_;
  std::unique_ptr<SessionData> sessionData_;
  std::unique_ptr<ConfigData> configData_;
};
