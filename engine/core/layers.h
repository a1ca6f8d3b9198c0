#pragma once
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

// The 32 named layers. The table is content ("layers.json" in the content folder, an array
// of 32 names, "" for unused slots) and is read on first use.
class Layers {
 public:
  static constexpr int kCount = 32;
  // Index of the named layer, or -1 when no layer has that name.
  static int NameToLayer(std::string_view name);
  // Name of a layer index; "" for an unused or invalid index.
  static std::string LayerToName(int layer);
  // Bit mask of the named layers; unknown names add nothing.
  static std::uint32_t GetMask(std::initializer_list<std::string_view> names);
  static constexpr std::uint32_t kAll = 0xFFFFFFFFu;

  // Reloads the table from a file (tests, tools). Returns false and keeps the old table
  // when the file is missing or malformed.
  static bool Load(const std::string& path);
};

}  // namespace engine
