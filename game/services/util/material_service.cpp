/*
 * Loads two fixed material sets in OnInit, then answers each request with a draw from the
 * registered RandomService, so equal seeds and equal call order give equal picks.
 */
#include "game/services/util/material_service.h"

#include "game/services/core/service_locator.h"
#include "game/services/util/random_service.h"
#include "game/session/data/constants.h"

namespace {
constexpr const char* kFolder = "Materials/Inner/";
}

void MaterialService::OnInit() {
  // Both lists are emptied first, so running OnInit again replaces the materials instead of
  // appending duplicates.
  materialDict_.clear();
  outerMatList_.clear();
  for (const char* name :
       {Constants::Colors::RED, Constants::Colors::YELLOW, Constants::Colors::ORANGE}) {
    materialDict_.emplace_back(name, engine::Material::Load(std::string(kFolder) + name));
  }
  for (const char* name : {Constants::Colors::DEEPGREEN, Constants::Colors::DEEPBROWN,
                           Constants::Colors::DEEPGREY, Constants::Colors::DEEPPINK}) {
    outerMatList_.push_back(engine::Material::Load(std::string(kFolder) + name));
  }
}

std::shared_ptr<engine::Material> MaterialService::GetRandomMaterial() const {
  std::vector<std::shared_ptr<engine::Material>> values;
  // Element takes a plain vector, so the names are dropped here; the load order is kept, which
  // keeps seeded picks repeatable.
  for (const auto& entry : materialDict_) values.push_back(entry.second);
  return ServiceLocator::GetService<RandomService>().Element(values);
}

std::shared_ptr<engine::Material> MaterialService::GetOuterMaterial() const {
  return ServiceLocator::GetService<RandomService>().Element(outerMatList_);
}
