#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "game/services/core/dbg.h"
#include "game/services/core/i_service.h"
#include "game/services/persistence/record_json.h"

// Typed values in the device store, each kept as the JSON text of the value ("true", "3",
// {"a":1}). The text operations are the store's; Get / Set convert through RecordJson.
class IPersistence : public IService {
 public:
  virtual bool Has(std::string_view key) const = 0;
  virtual std::optional<std::string> GetText(std::string_view key) const = 0;
  virtual void SetText(std::string_view key, std::string_view json, bool flush) = 0;
  virtual void Remove(std::string_view key) = 0;
  virtual void RemoveAll() = 0;

  // `initial` when the key is absent, or (logged) when its text does not read as a V.
  template <class V>
  V Get(std::string_view key, V initial) const {
    const std::optional<std::string> text = GetText(key);
    if (!text) return initial;
    V value{};
    std::string error;
    if (!RecordJson::ValueFromJson(*text, value, error)) {
      Dbg::LogError(this, "\"" + std::string(key) + "\" does not hold the value asked for (" +
                              error + "); using the initial value");
      return initial;
    }
    return value;
  }
  template <class V>
  void Set(std::string_view key, const V& value, bool flush) {
    SetText(key, RecordJson::ToJson(value), flush);
  }
};
