#pragma once
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/render/material.h"
#include "game/services/core/i_service.h"

// Random inner and outer materials from "Materials/Inner/". A service, though start-up does
// not register it; callers that want it register it themselves.
class MaterialService : public IService {
 public:
  void OnInit() override;
  void OnDestroy() override {}

  // Red, Yellow or Orange, by the registered RandomService; null when none loaded.
  std::shared_ptr<engine::Material> GetRandomMaterial() const;
  // DeepGreen, DeepBrown, DeepGrey or DeepPink, by the registered RandomService.
  std::shared_ptr<engine::Material> GetOuterMaterial() const;

  const std::vector<std::pair<std::string, std::shared_ptr<engine::Material>>>& materialDict()
      const {
    return materialDict_;
  }
  const std::vector<std::shared_ptr<engine::Material>>& outerMatList() const {
    return outerMatList_;
  }

 private:
  std::vector<std::pair<std::string, std::shared_ptr<engine::Material>>> materialDict_;
  std::vector<std::shared_ptr<engine::Material>> outerMatList_;
};
