#pragma once
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/component_registry.h"
#include "engine/math/math.h"
#include "engine/render/material.h"
#include "engine/tween/easing.h"
#include "game/menus/menu.h"

// Registry helpers shared by the menu types.
namespace menu_fields {

// An easing read by name ("OutSine", "InOutBack", case-insensitive) and written by name.
template <class T>
engine::FieldInfo EaseField(std::string name, engine::Ease T::*member) {
  engine::FieldInfo f;
  f.name = std::move(name);
  f.kind = "enum";
  f.set = [member](engine::Component& c, const nlohmann::json& j, const engine::FieldContext&,
                   std::string& error) {
    if (j.is_string()) {
      if (auto ease = engine::ParseEase(j.get<std::string>())) {
        static_cast<T&>(c).*member = *ease;
        return true;
      }
    }
    error = "expected an easing name such as \"OutSine\", got " + j.dump();
    return false;
  };
  f.get = [member](const engine::Component& c) {
    return nlohmann::json(engine::EaseName(static_cast<const T&>(c).*member));
  };
  return f;
}

// A colour read as [r, g, b(, a)] (0..1) or "#RRGGBB(AA)", as the UI's own colours are.
template <class T>
engine::FieldInfo ColorField(std::string name, engine::Vec4 T::*member) {
  engine::FieldInfo f;
  f.name = std::move(name);
  f.kind = "color";
  f.set = [member](engine::Component& c, const nlohmann::json& j, const engine::FieldContext&,
                   std::string& error) {
    return engine::ReadColorJson(j, static_cast<T&>(c).*member, error);
  };
  f.get = [member](const engine::Component& c) {
    return engine::json_values::Write(static_cast<const T&>(c).*member);
  };
  return f;
}

// Registers a screen type with the fields every menu has.
template <class T>
engine::ComponentRegistry::Builder<T> RegisterMenu(std::string name) {
  auto builder = engine::ComponentRegistry::Get().Register<T>(std::move(name));
  builder.Field("isPopup", static_cast<bool T::*>(&Menu::isPopup));
  return builder;
}

}  // namespace menu_fields

// MenuManager and MenuAnimationController. Safe to call more than once.
void RegisterMenuFrameworkComponents();
