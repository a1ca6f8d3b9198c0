#include "game/services/util/register_util_components.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/core/component_registry.h"
#include "game/services/util/material_manager.h"

namespace {

using MaterialList = std::vector<std::shared_ptr<engine::Material>> MaterialManager::*;

// Materials are named by resource path ("Materials/Inner/Red"); a path that does not load
// refuses the template.
engine::FieldInfo MaterialListField(std::string name, MaterialList member) {
  engine::FieldInfo f;
  f.name = std::move(name);
  f.kind = "list";
  f.set = [member](engine::Component& c, const nlohmann::json& j, const engine::FieldContext&,
                   std::string& error) {
    if (!j.is_array()) return error = "expected a list of material paths", false;
    std::vector<std::shared_ptr<engine::Material>> out;
    for (const auto& item : j) {
      if (!item.is_string()) return error = "expected a material path, got " + item.dump(), false;
      auto material = engine::Material::Load(item.get<std::string>());
      if (!material) return error = "no material " + item.dump(), false;
      out.push_back(std::move(material));
    }
    static_cast<MaterialManager&>(c).*member = std::move(out);
    return true;
  };
  // No reader: a loaded material does not know its path, so live copies leave the list out
  // (with the copy's warning) rather than write names that would not load again.
  return f;
}

}  // namespace

void RegisterUtilComponents() {
  engine::ComponentRegistry::Get()
      .Register<MaterialManager>("MaterialManager")
      .Custom(MaterialListField("skyboxMaterials", &MaterialManager::skyboxMaterials))
      .Custom(MaterialListField("outerMaterials", &MaterialManager::outerMaterials))
      .Custom(MaterialListField("innerMaterials", &MaterialManager::innerMaterials))
      .Field("icebergColors", &MaterialManager::icebergColors)
      .Field("fogColors", &MaterialManager::fogColors)
      .Field("rotationFrequency", &MaterialManager::rotationFrequency);
}
