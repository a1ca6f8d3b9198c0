/*
 * Translates between layer names and bit positions through one process-wide table. Lookups in
 * either direction fill the table from the content folder on first use, and GetMask builds on the
 * name lookup. A load replaces the whole table or leaves the names as they were.
 */
#include "engine/core/layers.h"

#include <array>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/core/application.h"
#include "engine/core/log.h"

namespace engine {
namespace {
struct Table {
  bool loaded = false;
  std::array<std::string, Layers::kCount> names{"Default"};
};
Table& T() {
  static Table table;
  return table;
}
void EnsureLoaded() {
  if (!T().loaded) {
    // Set before loading, so a failed read is logged once and not retried at every lookup.
    T().loaded = true;
    Layers::Load(Application::contentPath() + "/layers.json");
  }
}
}  // namespace

bool Layers::Load(const std::string& path) {
  T().loaded = true;
  std::ifstream in(path);
  if (!in) {
    Log::Error("Layer table not found: " + path);
    return false;
  }
  nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
  if (j.is_discarded() || !j.is_array() || j.size() > kCount) {
    Log::Error("Layer table " + path + " is not an array of at most 32 names");
    return false;
  }
  // Filled aside, so a bad entry leaves the old names in place; a shorter list leaves the
  // remaining slots empty.
  std::array<std::string, kCount> names{};
  for (std::size_t i = 0; i < j.size(); ++i) {
    if (!j[i].is_string()) {
      Log::Error("Layer table " + path + ": entry " + std::to_string(i) + " is not a text");
      return false;
    }
    names[i] = j[i].get<std::string>();
  }
  T().names = names;
  return true;
}

int Layers::NameToLayer(std::string_view name) {
  EnsureLoaded();
  // Unused slots hold empty names and would otherwise match.
  if (name.empty()) return -1;
  for (int i = 0; i < kCount; ++i) {
    if (T().names[static_cast<std::size_t>(i)] == name) return i;
  }
  return -1;
}

std::string Layers::LayerToName(int layer) {
  EnsureLoaded();
  if (layer < 0 || layer >= kCount) return "";
  return T().names[static_cast<std::size_t>(layer)];
}

std::uint32_t Layers::GetMask(std::initializer_list<std::string_view> names) {
  std::uint32_t mask = 0;
  for (auto n : names) {
    const int l = NameToLayer(n);
    // Layers 0 and 5 give 1 | 32 = 33.
    if (l >= 0) mask |= 1u << l;
  }
  return mask;
}

}  // namespace engine
