/*
 * Makes the menu manager and the fade controller known to the component registry, with the fields
 * that data may set.
 */
#include "engine/core/component_registry.h"
#include "game/menus/menu_animation_controller.h"
#include "game/menus/menu_component_fields.h"
#include "game/menus/menu_manager.h"

void RegisterMenuFrameworkComponents() {
  auto& registry = engine::ComponentRegistry::Get();
  registry.Register<MenuManager>("MenuManager");
  // The easings go through EaseField, which reads and writes them by name. The canvas group has no
  // field because Awake finds it.
  registry.Register<MenuAnimationController>("MenuAnimationController")
      .Field("showAnimationDuration", &MenuAnimationController::showAnimationDuration)
      .Custom(menu_fields::EaseField("showTweenType", &MenuAnimationController::showTweenType))
      .Field("closeAnimationDuration", &MenuAnimationController::closeAnimationDuration)
      .Custom(menu_fields::EaseField("closeTweenType", &MenuAnimationController::closeTweenType));
}
