/*
 * Looks colours up in a small name-to-hex table that OnInit fills, and converts the hex text
 * through Util. Lookups by name scan the table and fall back to magenta, as they also do before
 * OnInit, when the table is still empty. The random pick goes through the registered
 * RandomService.
 */
#include "game/services/util/color_service.h"

#include "game/services/core/service_locator.h"
#include "game/services/util/random_service.h"
#include "game/services/util/util.h"
#include "game/session/data/constants.h"

void ColorService::OnInit() {
  // "Purple" and "Pink" hold these two values in this pairing on purpose: the content's
  // materials were tuned against it.
  colorDict_ = {
      {Constants::Colors::RED, "F44336"},    {Constants::Colors::BLUE, "2196F3"},
      {Constants::Colors::GREEN, "66BB6A"},  {Constants::Colors::YELLOW, "FFEB3B"},
      {Constants::Colors::ORANGE, "FF9800"}, {Constants::Colors::PURPLE, "E91E63"},
      {Constants::Colors::PINK, "9C27B0"},
  };
}

// The result points into colorDict_, so it must not be kept past another OnInit, which replaces
// the table's contents.
const std::string* ColorService::Find(std::string_view key) const {
  for (const auto& [name, hex] : colorDict_) {
    if (name == key) return &hex;
  }
  return nullptr;
}

engine::Vec4 ColorService::GetColor(std::string_view key) const {
  const std::string* hex = Find(key);
  return hex ? Util::HexToColor(*hex) : Util::kMagenta;
}

std::string ColorService::GetColorString(std::string_view key) const {
  const std::string* hex = Find(key);
  return hex ? *hex : Util::ColorToHex(Util::kMagenta);
}

engine::Vec4 ColorService::GetRandomColor() const {
  std::vector<std::string> values;
  values.reserve(colorDict_.size());
  for (const auto& entry : colorDict_) values.push_back(entry.second);
  const std::string hex = ServiceLocator::GetService<RandomService>().Element(values);
  // An empty string from Element means no colour was picked, so it gets the same magenta as an
  // unknown name.
  return hex.empty() ? Util::kMagenta : Util::HexToColor(hex);
}
