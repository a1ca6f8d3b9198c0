#include "game/views/register_view_components.h"

#include <iterator>

#include "game/views/auto_return_view_controller.h"
#include "game/views/game_element_view_controller.h"
#include "game/views/level_view_controller.h"
#include "game/views/runner_level_view_controller.h"
#include "game/views/view_controller.h"

namespace {

constexpr GameElementType kElementTypes[] = {
    GameElementType::PLAYER,   GameElementType::ENEMY,       GameElementType::CLONE,
    GameElementType::MULRING,  GameElementType::STARTLINE,   GameElementType::FINISHLINE,
    GameElementType::OBSTACLE, GameElementType::ENVIRONMENT,
};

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

}  // namespace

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
}
