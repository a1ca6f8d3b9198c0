/*
 * Registers the shared view components with the component registry and supplies converters for
 * element types, colours and lists of colours. A converter pairs a set, which reads JSON into a
 * component and returns false with an error on bad input, with a get that writes JSON back. Both
 * cast the component to the type the converter was made for without a check, so it must be
 * registered under that same type.
 */
#include "game/views/register_view_components.h"

#include <iterator>

#include "engine/render/material.h"
#include "game/views/auto_return_view_controller.h"
#include "game/views/game_element_view_controller.h"
#include "game/views/level_look.h"
#include "game/views/level_scenery.h"
#include "game/views/level_view_controller.h"
#include "game/views/runner_level_view_controller.h"
#include "game/views/view_controller.h"

namespace {

// ReadGameElementType searches this list for names and takes its length as the limit for numbers:
// with eight entries 7 passes and 8 is refused. An enum value left out here cannot be read by
// name, and a longer list also needs the range in the error text changed.
constexpr GameElementType kElementTypes[] = {
    GameElementType::PLAYER,   GameElementType::ENEMY,       GameElementType::CLONE,
    GameElementType::MULRING,  GameElementType::STARTLINE,   GameElementType::FINISHLINE,
    GameElementType::OBSTACLE, GameElementType::ENVIRONMENT,
};

// Registers the references that the level views share and returns the builder, so a derived level
// can chain its own. T must be LevelViewController or derive from it: the casts turn that class's
// member pointers into T's.
template <class T>
engine::ComponentRegistry::Builder<T> RegisterLevel(const char* name) {
  using TransformField = engine::Transform* T::*;
  return engine::ComponentRegistry::Get()
      .Register<T>(name)
      .Ref("spawnPoints", static_cast<TransformField>(&LevelViewController::spawnPoints))
      .Ref("endPoint", static_cast<TransformField>(&LevelViewController::endPoint))
      .Ref("multipliersParent",
           static_cast<TransformField>(&LevelViewController::multipliersParent));
}

// A colour written as "#RRGGBB[AA]" or [r, g, b(, a)].
template <class T>
engine::FieldInfo ColorField(const char* name, engine::Vec4 T::*member) {
  engine::FieldInfo f;
  f.name = name;
  f.kind = "color";
  f.set = [member](engine::Component& c, const nlohmann::json& j, const engine::FieldContext&,
                   std::string& error) {
    return engine::ReadColorJson(j, static_cast<T&>(c).*member, error);
  };
  f.get = [member](const engine::Component& c) {
    const engine::Vec4 v = static_cast<const T&>(c).*member;
    // Written as four numbers whatever form was read, so a hex colour comes back as a list with
    // its alpha.
    return nlohmann::json::array({v.x, v.y, v.z, v.w});
  };
  return f;
}

// A list of colours, each in either form ColorField takes. An empty list is valid and clears the
// field.
template <class T>
engine::FieldInfo ColorListField(const char* name, std::vector<engine::Vec4> T::*member) {
  engine::FieldInfo f;
  f.name = name;
  f.kind = "list";
  f.set = [member](engine::Component& c, const nlohmann::json& j, const engine::FieldContext&,
                   std::string& error) {
    // The comma stores the message first and then returns false.
    if (!j.is_array()) return error = "expected a list of colours, got " + j.dump(), false;
    std::vector<engine::Vec4> list;
    for (const auto& item : j) {
      engine::Vec4 v;
      if (!engine::ReadColorJson(item, v, error)) return false;
      list.push_back(v);
    }
    // The old list is replaced only after every item was read, so one bad colour leaves the field
    // unchanged.
    static_cast<T&>(c).*member = std::move(list);
    return true;
  };
  f.get = [member](const engine::Component& c) {
    nlohmann::json list = nlohmann::json::array();
    for (const engine::Vec4& v : static_cast<const T&>(c).*member)
      list.push_back(nlohmann::json::array({v.x, v.y, v.z, v.w}));
    return list;
  };
  return f;
}

}  // namespace

// Leaves out untouched unless it returns true. Names must match ToString exactly, and 3.0 is
// refused because the JSON library holds it as a float, not an integer.
bool ReadGameElementType(const nlohmann::json& j, GameElementType& out, std::string& error) {
  if (j.is_string()) {
    for (const GameElementType t : kElementTypes) {
      if (ToString(t) == j.get<std::string>()) {
        out = t;
        return true;
      }
    }
  } else if (j.is_number_integer()) {
    const long long n = j.get<long long>();
    // The range is checked before the cast, which would itself let a number outside the list
    // through.
    if (n >= 0 && n < static_cast<long long>(std::size(kElementTypes))) {
      out = static_cast<GameElementType>(n);
      return true;
    }
  }
  error = "expected an element type (a name such as \"ENEMY\" or a number 0-7), got " + j.dump();
  return false;
}

void RegisterViewComponents() {
  auto& registry = engine::ComponentRegistry::Get();
  registry.Register<ViewController>("ViewController");
  registry.Register<GameElementViewController>("GameElementViewController")
      .Custom(GameElementTypeField<GameElementViewController>())
      .Field("canMove", &GameElementViewController::canMove);
  RegisterLevel<LevelViewController>("LevelViewController");
  RegisterLevel<RunnerLevelViewController>("RunnerLevelViewController")
      .Ref("startLine", &RunnerLevelViewController::startLine)
      .Ref("finishLine", &RunnerLevelViewController::finishLine);
  registry.Register<AutoReturnViewController>("AutoReturnViewController")
      .Field("lifeTime", &AutoReturnViewController::lifeTime);
  registry.Register<LevelLook>("LevelLook")
      .Custom(ColorField("skyTopColor", &LevelLook::skyTopColor))
      .Custom(ColorField("skyHorizonColor", &LevelLook::skyHorizonColor))
      .Custom(ColorField("skyBottomColor", &LevelLook::skyBottomColor))
      .Custom(ColorField("fogColor", &LevelLook::fogColor))
      .Field("fogStart", &LevelLook::fogStart)
      .Field("fogEnd", &LevelLook::fogEnd)
      .Custom(ColorField("lightColor", &LevelLook::lightColor))
      .Field("lightIntensity", &LevelLook::lightIntensity)
      .Custom(ColorField("ambientSkyColor", &LevelLook::ambientSkyColor))
      .Custom(ColorField("ambientGroundColor", &LevelLook::ambientGroundColor));
  // LevelScenery::Build reads these fields and does its work just once, so a value set after the
  // first enable does not change the scenery.
  registry.Register<LevelScenery>("LevelScenery")
      .Field("seed", &LevelScenery::seed)
      .Field("material", &LevelScenery::material)
      .Field("startZ", &LevelScenery::startZ)
      .Field("endZ", &LevelScenery::endZ)
      .Field("floorY", &LevelScenery::floorY)
      .Custom(ColorField("floorColor", &LevelScenery::floorColor))
      .Field("buildingTemplates", &LevelScenery::buildingTemplates)
      .Field("buildingRows", &LevelScenery::buildingRows)
      .Field("buildingCount", &LevelScenery::buildingCount)
      .Field("propTemplates", &LevelScenery::propTemplates)
      .Field("propCount", &LevelScenery::propCount)
      .Field("propInner", &LevelScenery::propInner)
      .Field("propOuter", &LevelScenery::propOuter)
      .Field("propScaleMin", &LevelScenery::propScaleMin)
      .Field("propScaleMax", &LevelScenery::propScaleMax)
      .Custom(ColorListField("tints", &LevelScenery::tints));
}
