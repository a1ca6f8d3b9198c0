#pragma once
#include "game/services/persistence/i_persistence.h"

// IPersistence over the device's key-value store (engine::DeviceStore).
//   auto& p = ServiceLocator::GetService<Persistence>();
//   p.Set("levelAttempts1", p.Get("levelAttempts1", 0) + 1, true);
class Persistence : public IPersistence {
 public:
  void OnInit() override;
  void OnDestroy() override {}

  bool Has(std::string_view key) const override;
  std::optional<std::string> GetText(std::string_view key) const override;
  // With `flush` the store is made durable on the device before this returns.
  void SetText(std::string_view key, std::string_view json, bool flush) override;
  void Remove(std::string_view key) override;
  // Every key of the store, also those other parts of the game write directly.
  void RemoveAll() override;
};
