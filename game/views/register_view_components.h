#pragma once
#include <string>

#include "engine/core/component_registry.h"
#include "game/session/data/game_enums.h"

// Registers the base views and their editor-set fields: ViewController,
// GameElementViewController (gameElementType, canMove), LevelViewController and
// RunnerLevelViewController (transform references), and AutoReturnViewController (lifeTime).
// Safe to call twice.
void RegisterViewComponents();

// Reads a GameElementType from its name ("ENEMY") or its number; written as the name.
bool ReadGameElementType(const nlohmann::json& j, GameElementType& out, std::string& error);

// The "gameElementType" field for any view type that derives from GameElementViewController,
// so derived views register it under the same rules:
//   registry.Register<EnemyViewController>("EnemyViewController")
//       .Custom(GameElementTypeField<EnemyViewController>()) ...
template <class T>
engine::FieldInfo GameElementTypeField() {
  engine::FieldInfo f;
  f.name = "gameElementType";
  f.kind = "enum";
  f.set = [](engine::Component& c, const nlohmann::json& j, const engine::FieldContext&,
             std::string& error) {
    return ReadGameElementType(j, static_cast<T&>(c).gameElementType, error);
  };
  f.get = [](const engine::Component& c) {
    return nlohmann::json(ToString(static_cast<const T&>(c).gameElementType));
  };
  return f;
}
