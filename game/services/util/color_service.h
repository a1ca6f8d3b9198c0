#pragma once
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/math/math.h"
#include "game/services/core/i_service.h"

// The named colours of the game ("Red" -> "F44336", ...), in their table order.
class ColorService : public IService {
 public:
  void OnInit() override;
  void OnDestroy() override {}

  // Magenta for a name not in the table.
  engine::Vec4 GetColor(std::string_view key) const;
  // "FF00FF" for a name not in the table.
  std::string GetColorString(std::string_view key) const;
  // A colour of the table chosen by the registered RandomService.
  engine::Vec4 GetRandomColor() const;

  const std::vector<std::pair<std::string, std::string>>& colorDict() const { return colorDict_; }

 private:
  const std::string* Find(std::string_view key) const;
  std::vector<std::pair<std::string, std::string>> colorDict_;
};
