#include "game/services/persistence/persistence.h"

#include "engine/storage/player_prefs.h"
#include "game/services/core/log_color.h"

void Persistence::OnInit() {
  Dbg::Log(this, "Initialization of Persistence Service", LogColor::WHITE);
}

bool Persistence::Has(std::string_view key) const {
  return engine::PlayerPrefs::HasKey(key);
}

std::optional<std::string> Persistence::GetText(std::string_view key) const {
  if (!engine::PlayerPrefs::HasKey(key)) return std::nullopt;
  return engine::PlayerPrefs::GetString(key);
}

void Persistence::SetText(std::string_view key, std::string_view json, bool flush) {
  engine::PlayerPrefs::SetString(key, json);
  if (flush) engine::PlayerPrefs::Save();
}

void Persistence::Remove(std::string_view key) {
  engine::PlayerPrefs::DeleteKey(key);
}

void Persistence::RemoveAll() {
  engine::PlayerPrefs::DeleteAll();
}
