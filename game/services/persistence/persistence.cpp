/*
 * Passes each text operation of the typed interface straight to the device store and keeps no
 * copy, so the inherited Get and Set work on the store's current content.
 */
#include "game/services/persistence/persistence.h"

#include "engine/storage/device_store.h"
#include "game/services/core/log_color.h"

void Persistence::OnInit() {
  Dbg::Log(this, "Initialization of Persistence Service", LogColor::WHITE);
}

bool Persistence::Has(std::string_view key) const {
  return engine::DeviceStore::HasKey(key);
}

std::optional<std::string> Persistence::GetText(std::string_view key) const {
  // Tells a missing key apart by nullopt, which makes Get return its initial value.
  if (!engine::DeviceStore::HasKey(key)) return std::nullopt;
  return engine::DeviceStore::GetString(key);
}

void Persistence::SetText(std::string_view key, std::string_view json, bool flush) {
  engine::DeviceStore::SetString(key, json);
  if (flush) engine::DeviceStore::Save();
}

void Persistence::Remove(std::string_view key) {
  engine::DeviceStore::DeleteKey(key);
}

void Persistence::RemoveAll() {
  engine::DeviceStore::DeleteAll();
}
